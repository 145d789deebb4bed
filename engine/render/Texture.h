#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Pixels in memory (RGBA8, rows top to bottom); the renderer uploads them to
// the GPU on first use and again after MarkChanged.
class Texture : public Object {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    std::vector<uint8_t>& MutablePixels() { return rgba_; }
    void MarkChanged() { ++version_; }
    // Bumped on every change so the renderer knows when to upload again.
    uint32_t Version() const { return version_; }
    // Never shared by two textures of one run, unlike instance ids, which are
    // reused: the renderer keys its GPU copies by it.
    uint64_t Serial() const { return serial_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
    uint32_t version_ = 1;
    uint64_t serial_;
};

}  // namespace engine
