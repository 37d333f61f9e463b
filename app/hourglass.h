#pragma once

// The hourglass cursor for the time a handler reads the database on the
// window's thread (the event list, the profile, a database opened; the
// selected event's samples load on a thread of their own): set and
// the pending window messages processed once when it is made, the default
// cursor back when it ends, also when an error passes.
//
// While it shows, a read that takes long can be cancelled with Escape: now
// and then during a statement the window processes its messages, with the
// user's input held off (no click starts a second read in the middle of
// one) and Escape asking the read to stop.

class THourglass
{
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;
};
