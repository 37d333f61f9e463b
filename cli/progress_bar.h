#pragma once

// A one-line progress bar on stderr, drawn only when stderr is a terminal.

#include <QString>

class TProgressBar
{
public:
    explicit TProgressBar(int total);
    ~TProgressBar();

    void Show(int done);
    // Ends the bar's line, so that a message can follow.
    void Break();
    bool Active() const { return FActive; }

private:
    int FTotal;
    bool FActive;
    bool FDrawn = false;
};
