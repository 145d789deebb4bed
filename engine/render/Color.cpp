/*
 * Parses hex colours, converts between gamma and linear space one channel at a time, and blends
 * two colours.
 */
#include "engine/render/Color.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace engine::colors {

Color Hex(const char* rgb, float alpha) {
    if (!rgb)
        return {1, 0, 1, alpha};
    if (*rgb == '#')
        ++rgb;
    if (std::strlen(rgb) != 6)
        return {1, 0, 1, alpha};
    unsigned v = 0;
    for (int i = 0; i < 6; ++i) {
        char c = char(std::tolower(static_cast<unsigned char>(rgb[i])));
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return {1, 0, 1, alpha};
        // Each digit shifts the earlier ones up by four bits: "FF8000" ends as 0xFF8000, which
        // splits into 255, 128 and 0, or 1, 0.502 and 0.
        v = v * 16 + unsigned(d);
    }
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
            float(v & 0xFF) / 255.0f, alpha};
}

float GammaToLinear(float c) {
    // The sRGB curve is straight near black and a power above: 0.5 becomes about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float c) {
    if (c <= 0)
        return 0;
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color GammaToLinear(const Color& c) {
    return {GammaToLinear(c.x), GammaToLinear(c.y), GammaToLinear(c.z), c.w};
}
Color LinearToGamma(const Color& c) {
    return {LinearToGamma(c.x), LinearToGamma(c.y), LinearToGamma(c.z), c.w};
}
Color Lerp(const Color& a, const Color& b, float t) {
    // Clamping t keeps the result between a and b.
    return a + (b - a) * math::Clamp01(t);
}

}  // namespace engine::colors
