#pragma once

#include <cmath>
#include <numbers>

namespace Bowsiege::RandomExtensions {

// One normally distributed value (Box-Muller, sine branch, in double precision).
// Draws r.NextDouble() twice, u1 then u2; any generator with NextDouble() in [0, 1) serves.
template <class Generator>
double NextGaussian(Generator& r, double mu, double sigma) {
    double u1 = r.NextDouble();
    double u2 = r.NextDouble();
    return mu + std::sqrt(-2 * std::log(u1)) * std::sin(2 * std::numbers::pi * u2) * sigma;
}

}  // namespace Bowsiege::RandomExtensions
