#pragma once

// Great-circle arithmetic on the mean earth sphere, for track points in
// decimal degrees.

namespace geo {

constexpr double EarthRadius = 6371000.0; // metres

// Distance between two points in metres (haversine).
double HaversineMetres(double lat1, double lon1, double lat2, double lon2);

// Initial course from the first point to the second, degrees clockwise from
// north in [0, 360).
double BearingDegrees(double lat1, double lon1, double lat2, double lon2);

// The point reached from (lat, lon) after `metres` on course `bearing`.
void Destination(double lat, double lon, double bearing, double metres, double &latOut, double &lonOut);

} // namespace geo
