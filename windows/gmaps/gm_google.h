#pragma once

// The namespace google of the loaded API.

#include "windows/gmaps/gm_maps.h"

namespace gmaps {

class TGoogle
{
public:
    explicit TGoogle(TScript *script) : FMaps(script) {}

    TMaps *Maps() { return &FMaps; }

private:
    TMaps FMaps;
};

} // namespace gmaps
