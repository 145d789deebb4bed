#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// What the interface hands the renderer each frame: indexed triangles in
// window pixels (origin top-left, y down), drawn in order after the 3D scene.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Vector4 color;  // straight alpha, multiplied with the texture
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr: plain colour
    bool alphaTexture = false;         // the texture's red channel is coverage (glyph atlases)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector4 clipRect{0, 0, 1e9f, 1e9f};  // x, y, width, height in window pixels
};

struct UiDrawData {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
