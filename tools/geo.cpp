/*
 * Computes distance, course and destination on a sphere with independent functions that share no
 * state. Callers pass and receive degrees; the trigonometry works in radians.
 */
#include "tools/geo.h"

#include <cmath>
#include <numbers>

namespace geo {

namespace {

constexpr double Rad = std::numbers::pi / 180.0;

} // namespace

double HaversineMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * Rad;
    const double p2 = lat2 * Rad;
    const double dp = (lat2 - lat1) * Rad;
    const double dl = (lon2 - lon1) * Rad;
    const double s1 = std::sin(dp / 2.0);
    const double s2 = std::sin(dl / 2.0);
    const double a = s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2;
    // Rounding can lift the root just above 1 for points on opposite sides of the earth, where
    // asin would return NaN.
    return 2.0 * EarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

double BearingDegrees(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = lat1 * Rad;
    const double p2 = lat2 * Rad;
    const double dl = (lon2 - lon1) * Rad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    double deg = std::atan2(y, x) / Rad;
    // atan2 yields -180 to 180, so due west comes as -90 and becomes 270.
    if (deg < 0.0)
        deg += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

void Destination(double lat, double lon, double bearing, double metres, double &latOut, double &lonOut)
{
    const double d = metres / EarthRadius;
    const double p1 = lat * Rad;
    const double l1 = lon * Rad;
    const double b = bearing * Rad;
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(b));
    const double l2 = l1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
    latOut = p2 / Rad;
    // Wraps at the date line: 180.1 becomes -179.9.
    lonOut = std::remainder(l2 / Rad, 360.0);
}

} // namespace geo
