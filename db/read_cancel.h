#pragma once

// Cancelling a long read of the database. The window's Escape key or the
// exporter's Ctrl+C sets a flag; SQLite's progress handler looks at it while
// a statement runs and interrupts the statement. Qt Core only.

#include <QString>

namespace ReadCancel {

// Asks the read under way to stop. Safe to call from a signal handler.
void Request();
// Whether a stop was asked for since the last Reset.
bool Requested();
// Clears the flag; the window does so before each read it starts.
void Reset();

// A function called now and then (at most every 50 ms) while a statement
// runs or waits for a lock, so that a window can see its Escape key; none
// by default. Set it only for the time of a read.
using TPoll = void (*)();
void SetPoll(TPoll poll);

// For the SQLite layer: runs the poll when it is due and tells whether the
// read is to stop.
bool Check();

// "Lesen der Datenbank abgebrochen."
QString Message();

} // namespace ReadCancel
