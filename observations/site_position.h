#pragma once

// Where an observer stands, as the batch commands and the reduction take it.
struct SitePosition {
    double latitude = 0;  // geodetic, degrees, north positive
    double longitude = 0; // degrees, east positive
    double altitude = 0;  // metres above sea level
};
