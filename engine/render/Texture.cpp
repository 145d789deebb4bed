#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Object(std::move(name)),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      rgba_(std::move(rgba)),
      serial_(nextSerial++) {
    // A short pixel array would be read past its end on upload.
    rgba_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

}  // namespace engine
