// The load of an event from its zone seconds, and how the figures are
// written: one decimal, rounded half away from zero.

#include "export/training_load.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

TEST(TrainingLoad, EventLoadAndTheFiguresAsWritten)
{
    // Zone 0 counts nothing; zone z counts z per minute.
    EXPECT_DOUBLE_EQ(EventLoad({600, 60, 0, 0, 0, 0}), 1.0);
    EXPECT_DOUBLE_EQ(EventLoad({0, 60, 60, 60, 60, 60}), 15.0);
    EXPECT_DOUBLE_EQ(EventLoad({0, 0, 0, 0, 0, 0}), 0.0);

    const struct
    {
        double Value;
        const char *Text;
        const char *German;
    } cases[] = {
        // 9 s in zone 1 are 0.15 exactly, 27 s in zone 5 are 2.25.
        {EventLoad({0, 9, 0, 0, 0, 0}), "0.2", "0,2"},
        {EventLoad({0, 0, 0, 0, 0, 27}), "2.3", "2,3"},
        {-0.15, "-0.2", "-0,2"},
        {-0.04, "0.0", "0,0"},
        {0.04999, "0.0", "0,0"},
        {1234.56, "1234.6", "1234,6"},
        {-31.25, "-31.3", "-31,3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LoadText(c.Value), QLatin1String(c.Text));
        EXPECT_EQ(FormatLoad(c.Value, testenv::German()), QString::fromUtf8(c.German));
    }
    // The screen's digits of a locale with its own.
    EXPECT_EQ(FormatLoad(12.34, QLocale(QLocale::Arabic, QLocale::Egypt)), QString::fromUtf8("١٢٫٣"));
    EXPECT_EQ(FormatLoad(1234.5, testenv::English()), QStringLiteral("1234.5"));
}
