// The pieces of the map layer that need no page: colours and the literals
// of the JavaScript sent to the page.

#include "db/errors.h"
#include "tests/support/test_env.h"
#include "windows/gmaps/browser_tools.h"
#include "windows/gmaps/gm_js.h"

#include <gtest/gtest.h>
#include <limits>

using namespace gmaps;

TEST(WebColor, ConvertsWebNotationToColourValues)
{
    EXPECT_EQ(WebColorStrToColor(QStringLiteral("#FF0000")), clRed);
    // A TColor keeps red in the lowest byte and blue in the highest, so red 00, green FF, blue 80
    // becomes 0x80FF00.
    EXPECT_EQ(WebColorStrToColor(QStringLiteral("#00ff80")), TColor(0x80FF00));
    EXPECT_EQ(WebColorStrToColor(QStringLiteral("C0C0C0")), clSilver);
    EXPECT_EQ(ColorToWebColorStr(clRed), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToWebColorStr(clOrange), QStringLiteral("#FFA500"));
    // Rejected are an empty string, four and seven digits, a colour name and a digit that isn't
    // hexadecimal. "#0xFF00" has six characters after the sign, so a check of the length alone
    // would let it pass.
    for (const char *bad : {"", "#FF00", "#FF00001", "red", "#0xFF00", "#GG0000"})
        EXPECT_THROW(WebColorStrToColor(QString::fromLatin1(bad)), EHartlynError) << bad;
}

TEST(JsLiterals, NumbersIgnoreTheLocale)
{
    for (const QLocale &locale : {testenv::German(), testenv::English()}) {
        testenv::LocaleGuard guard(locale);
        EXPECT_EQ(js::Number(48.123456), QStringLiteral("48.123456"));
        EXPECT_EQ(js::Number(-0.5), QStringLiteral("-0.5"));
        EXPECT_EQ(js::Number(14), QStringLiteral("14"));
        EXPECT_EQ(js::Number(1234567.25), QStringLiteral("1234567.25"));
        // The sum is 0.30000000000000004, not 0.3: the text must carry enough digits to read back
        // as the same double.
        EXPECT_EQ(js::Number(0.1 + 0.2).toDouble(), 0.1 + 0.2);
        EXPECT_EQ(js::Number(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
        EXPECT_EQ(js::Number(-std::numeric_limits<double>::infinity()), QStringLiteral("-Infinity"));
    }
}

TEST(JsLiterals, StringsAreEscaped)
{
    EXPECT_EQ(js::String(QStringLiteral("a\"b\\c")), QStringLiteral("\"a\\\"b\\\\c\""));
    EXPECT_EQ(js::String(QStringLiteral("x\ny\r\t")), QStringLiteral("\"x\\ny\\r\\t\""));
    EXPECT_EQ(js::String(QStringLiteral("</script>")), QStringLiteral("\"\\u003c/script>\""));
    // U+2028 counts as a line end in older JavaScript, where it would break the literal if sent
    // raw.
    EXPECT_EQ(js::String(QString(QChar(0x2028))), QStringLiteral("\"\\u2028\""));
    EXPECT_EQ(js::String(QStringLiteral("Höhe €")), QStringLiteral("\"Höhe €\""));
}
