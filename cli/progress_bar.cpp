/*
 * Redraws one line on stderr in place; a flag set by each draw tells Break, which the destructor
 * also calls, whether a newline is still owed.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <unistd.h>

TProgressBar::TProgressBar(int total) : FTotal(total), FActive(isatty(STDERR_FILENO) == 1) {}

TProgressBar::~TProgressBar() { Break(); }

void TProgressBar::Show(int done)
{
    if (!FActive || FTotal <= 0)
        return;
    constexpr int width = 30;
    // Widened before multiplying, so done * 30 cannot overflow; 5 of 20 gives 7 marks.
    const int filled = int(qint64(done) * width / FTotal);
    const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
    std::fprintf(stderr, "\r[%s] %d/%d", bar.toLatin1().constData(), done, FTotal);
    std::fflush(stderr);
    FDrawn = true;
}

void TProgressBar::Break()
{
    if (FDrawn) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        FDrawn = false;
    }
}
