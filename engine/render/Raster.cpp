/*
 * Draws shapes into a picture of floats with premultiplied alpha and converts at its borders:
 * FromRgba8 multiplies the alpha in, Pixel and Rgba8 divide it out again. Fill and Cut share
 * ForCovered, which finds the covered pixels and hands each one with its coverage to a small
 * lambda. Scaled resamples in two passes with the weights from BoxTaps. ToTexture and WritePng
 * both read through Rgba8, so a texture and a file made from the same picture hold the same bytes.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

namespace {

uint8_t ToByte(float v) {
    // Clamping comes first because converting an out-of-range float to uint8_t is undefined.
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Tap {
    int index;
    float weight;
};

// For each of `to` new pixels along one axis, the old pixels under it and their shares.
std::vector<std::vector<Tap>> BoxTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(size_t(std::max(to, 0)));
    // An empty source still gives one empty list for each new pixel, so Scaled can index the
    // result and its sums stay zero.
    if (from <= 0)
        return taps;
    // Old pixels per new pixel. From 3 to 2 the step is 1.5: new pixel 0 covers 0 to 1.5, so it
    // takes old pixel 0 with weight 0.667 and old pixel 1 with 0.333.
    float step = float(from) / float(to);
    for (int i = 0; i < to; ++i) {
        float lo = float(i) * step, hi = lo + step;
        // The test against from stops a rounding error in hi from naming a pixel past the end.
        for (int j = int(std::floor(lo)); j < int(std::ceil(hi)) && j < from; ++j) {
            // The length of overlap between the new pixel's span and old pixel j; dividing it by
            // step makes the weights of one new pixel add up to about 1.
            float share = std::min(hi, float(j + 1)) - std::max(lo, float(j));
            if (share > 0)
                taps[size_t(i)].push_back({j, share / step});
        }
    }
    return taps;
}

}  // namespace

// Negative sizes become 0. The size members are declared before pixels_, so its initialiser can
// use their clamped values.
Raster::Raster(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), Vector4(0)) {}

Raster Raster::FromRgba8(int width, int height, const std::vector<uint8_t>& rgba) {
    Raster r(width, height);
    // Too few bytes leave the remaining pixels transparent, and surplus bytes are ignored.
    size_t n = std::min(r.pixels_.size(), rgba.size() / 4);
    for (size_t i = 0; i < n; ++i) {
        float a = float(rgba[i * 4 + 3]) / 255.0f;
        r.pixels_[i] = Vector4(float(rgba[i * 4]) / 255.0f * a, float(rgba[i * 4 + 1]) / 255.0f * a,
                               float(rgba[i * 4 + 2]) / 255.0f * a, a);
    }
    return r;
}

template <class Visit>
void Raster::ForCovered(const Shape& shape, Visit&& visit) {
    Rect b = shape.Bounds();
    // One pixel of margin: anti-aliasing reaches half a pixel past the bounds.
    int x0 = std::max(0, int(std::floor(b.x)) - 1), y0 = std::max(0, int(std::floor(b.y)) - 1);
    int x1 = std::min(width_, int(std::ceil(b.x + b.width)) + 1);
    int y1 = std::min(height_, int(std::ceil(b.y + b.height)) + 1);
    // A shape's distance changes no faster than the point moves, so one distance
    // at a tile's middle tells when the whole tile is out, or wholly in.
    for (int ty = y0; ty < y1; ty += TILE)
        for (int tx = x0; tx < x1; tx += TILE) {
            // Tiles at the right and bottom edges shrink to what is left, and their middle and
            // reach follow the smaller size.
            int w = std::min(TILE, x1 - tx), h = std::min(TILE, y1 - ty);
            Vector2 middle(float(tx) + float(w) * 0.5f, float(ty) + float(h) * 0.5f);
            // From the middle to the farthest pixel centre, plus the half pixel over which an edge
            // fades. A full 8 by 8 tile has 4.95 + 0.5 = 5.45.
            float reach = glm::length(Vector2(float(w - 1), float(h - 1)) * 0.5f) + 0.5f;
            float d = shape.Distance(middle);
            if (d >= reach)
                continue;
            bool inside = d <= -reach;
            for (int y = ty; y < ty + h; ++y)
                for (int x = tx; x < tx + w; ++x) {
                    // Wholly covered tiles skip the per-pixel coverage call.
                    float coverage = inside ? 1.0f : shape.Coverage(x, y);
                    if (coverage > 0)
                        visit(x, y, coverage);
                }
        }
}

void Raster::Fill(const Shape& shape, const Paint& paint) {
    ForCovered(shape, [&](int x, int y, float coverage) {
        Color c = paint.At(Vector2(float(x) + 0.5f, float(y) + 0.5f));
        // Coverage scales the alpha: a paint of alpha 0.5 on a half covered pixel gives 0.25, and
        // 0.75 of what was there remains.
        float a = std::clamp(c.w, 0.0f, 1.0f) * coverage;
        Vector4& dst = At(x, y);
        dst = Vector4(Vector3(c) * a, a) + dst * (1 - a);
    });
}

void Raster::Cut(const Shape& shape) {
    // Scaling all four premultiplied channels fades the pixel without changing its straight
    // colour.
    ForCovered(shape, [&](int x, int y, float coverage) { At(x, y) *= 1 - coverage; });
}

void Raster::Draw(const Raster& picture, int x, int y) {
    // Clips in the source's coordinates. With x = -3 the copy starts at source column 3, which
    // lands in column 0 here; with no overlap the loops do not run.
    int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    int sx1 = std::min(picture.width_, width_ - x), sy1 = std::min(picture.height_, height_ - y);
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
            const Vector4& src = picture.At(sx, sy);
            Vector4& dst = At(x + sx, y + sy);
            dst = src + dst * (1 - src.w);
        }
}

Raster Raster::Scaled(int width, int height) const {
    Raster out(width, height);
    // Uses the sizes of out, which its constructor has clamped, not the arguments.
    auto across = BoxTaps(width_, out.width_), down = BoxTaps(height_, out.height_);
    // Rows first, then columns; in premultiplied alpha, so edges keep their colour.
    std::vector<Vector4> rows(size_t(out.width_) * size_t(height_), Vector4(0));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Vector4 sum(0);
            for (const Tap& t : across[size_t(x)]) sum += At(t.index, y) * t.weight;
            rows[size_t(y) * size_t(out.width_) + size_t(x)] = sum;
        }
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Vector4 sum(0);
            for (const Tap& t : down[size_t(y)])
                sum += rows[size_t(t.index) * size_t(out.width_) + size_t(x)] * t.weight;
            out.At(x, y) = sum;
        }
    return out;
}

Color Raster::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return colors::CLEAR;
    const Vector4& p = At(x, y);
    // The alpha test also avoids dividing by zero.
    return p.w > 0 ? Vector4(Vector3(p) / p.w, p.w) : colors::CLEAR;
}

std::vector<uint8_t> Raster::Rgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color c = Pixel(x, y);
            uint8_t alpha = ToByte(c.w);
            // Tests the rounded byte, so a faint pixel whose alpha rounds to 0 is treated as
            // transparent too.
            if (alpha == 0) {
                // The mean colour of the drawn neighbours, weighted by their alpha.
                Vector4 sum(0);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_)
                            sum += At(nx, ny);
                    }
                // The sum is premultiplied, so dividing by its alpha gives the weighted mean.
                // Opaque red beside half transparent blue gives (0.667, 0, 0.333).
                c = sum.w > 0 ? Vector4(Vector3(sum) / sum.w, 0) : colors::CLEAR;
            }
            uint8_t* p = &out[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            p[0] = ToByte(c.x);
            p[1] = ToByte(c.y);
            p[2] = ToByte(c.z);
            p[3] = alpha;
        }
    return out;
}

std::shared_ptr<Texture> Raster::ToTexture(std::string name) const {
    return std::make_shared<Texture>(std::move(name), width_, height_, Rgba8());
}

bool Raster::WritePng(const std::string& path) const {
    // Checked first so that an empty picture gets its own message rather than the one about the
    // folder.
    if (width_ == 0 || height_ == 0) {
        Log::Error("No picture written to " + path + ": the picture is empty");
        return false;
    }
    std::vector<uint8_t> rgba = Rgba8();
    if (!WritePngFile(path, width_, height_, rgba)) {
        Log::Error("Could not write the picture to " + path +
                   "; check that its folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace engine
