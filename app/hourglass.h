#pragma once

// The hourglass cursor for the time a handler reads the database: set and
// the pending window messages processed once when it is made, the default
// cursor back when it ends, also when an error passes.

class THourglass
{
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;
};
