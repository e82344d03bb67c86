#pragma once

#include <array>

// Whether a satellite at `satellite` (geocentric, km) is in the Earth's shadow with the Sun at
// `sun` (geocentric, km, the same frame): inside the conical umbra of a spherical Earth of the
// WGS-84 equatorial radius and a Sun of radius 696000 km, the cone tangent to both. The
// penumbra counts as sunlit, and the atmosphere's refraction and the Earth's flattening (the
// shadow's edge moves by up to 21 km at the poles) are neglected.
[[nodiscard]] bool InEarthShadow(const std::array<double, 3>& satellite,
                                 const std::array<double, 3>& sun);
