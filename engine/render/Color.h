#pragma once

#include "engine/core/Math.h"

namespace engine {

// Colours are RGBA floats in 0..1, authored in gamma (sRGB) space like every
// colour picker. The renderer lights in linear space and converts colours on
// their way to the shaders.
using Color = Vector4;

namespace colors {

inline const Color WHITE{1, 1, 1, 1};
inline const Color BLACK{0, 0, 0, 1};
inline const Color CLEAR{0, 0, 0, 0};

// "#RRGGBB" or "RRGGBB"; anything unreadable gives magenta so that it shows.
Color Hex(const char* rgb, float alpha = 1);
float GammaToLinear(float c);
float LinearToGamma(float c);
// Red, green and blue converted; alpha unchanged.
Color GammaToLinear(const Color& c);
Color LinearToGamma(const Color& c);
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace colors
}  // namespace engine
