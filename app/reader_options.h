#pragma once

// What hartlyn-reader does before its window: --help and --version answered
// on the terminal (no display needed), and the web engine's informational
// lines kept off the terminal.

// Answers -h/--help and --version: prints and returns the exit code 0.
// -1 when neither is given and the window should start.
int AnswerInfoOptions(int argc, char **argv);

// Logging rules that silence the informational and debug lines of the web
// engine and of the map page's scripts. QT_LOGGING_RULES, when set, still
// decides (it is applied after these rules).
void QuietWebEngineLogging();
