#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Paint.h"
#include "engine/render/Shape.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture being drawn on the CPU: anti-aliased shapes composited one over
// the other into floats, then read out as the RGBA8 a Texture holds. No GL,
// no clock, no randomness: the same drawing gives the same bytes.
class Raster {
public:
    // Transparent.
    Raster(int width, int height);
    // Straight-alpha RGBA8, rows top to bottom (a Texture's pixels).
    static Raster FromRgba8(int width, int height, const std::vector<uint8_t>& rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints the shape over what is there.
    void Fill(const Shape& shape, const Paint& paint);
    // Makes the shape transparent again, by its coverage.
    void Cut(const Shape& shape);
    // Composites another picture over this one with its top-left corner at (x, y).
    void Draw(const Raster& picture, int x, int y);
    // This picture resampled to another size, each new pixel the mean of the area it covers.
    Raster Scaled(int width, int height) const;

    // Straight alpha; transparent outside the picture.
    Color Pixel(int x, int y) const;
    // Straight-alpha RGBA8, rows top to bottom. Fully transparent pixels next to
    // drawn ones take their colour, so filtering a texture draws no dark fringe.
    std::vector<uint8_t> Rgba8() const;
    std::shared_ptr<Texture> ToTexture(std::string name) const;
    // Logs the reason and returns false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    static constexpr int TILE = 8;
    // Calls visit(x, y, coverage) for every pixel the shape covers at all.
    template <class Visit>
    void ForCovered(const Shape& shape, Visit&& visit);
    Vector4& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Vector4& At(int x, int y) const {
        return pixels_[size_t(y) * size_t(width_) + size_t(x)];
    }

    int width_;
    int height_;
    std::vector<Vector4> pixels_;  // premultiplied alpha, 0..1
};

}  // namespace engine
