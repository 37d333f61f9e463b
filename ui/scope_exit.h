#pragma once

// Runs a function when the scope ends, also when an error passes: the
// guards that free what a handler created and set the cursor back.

#include <utility>

template <class F>
class TScopeExit
{
public:
    explicit TScopeExit(F f) : FFunction(std::move(f)) {}
    ~TScopeExit() { FFunction(); }
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    F FFunction;
};
