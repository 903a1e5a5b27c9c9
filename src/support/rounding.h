#pragma once
// Rounding to an integer goes to the nearest integer with halves to the even
// neighbour throughout the program (145.5 gives 146, 150.5 gives 150).

#include <cmath>

inline double roundHalfEven(double value) {
    // nearbyint honours the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; remainder-based code would be slower and no clearer.
    return std::nearbyint(value);
}
