#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Bowsiege {

// Flat-shaded boxes for generated meshes. Every face gets its own four
// vertices, wound clockwise as seen from outside (the renderer's front faces).
namespace MeshUtils {

// A unit cube centred on the origin of `trs`: six quads, front (+z), back,
// top, bottom, right (+x) and left, 24 vertices and 36 indices.
void AddCube(const engine::Matrix4& trs, std::vector<engine::Vector3>& vertices,
             std::vector<uint32_t>& triangles);
// A unit square in the xy plane of `trs`, front-facing from its +z side.
void AddQuad(const engine::Matrix4& trs, std::vector<engine::Vector3>& vertices,
             std::vector<uint32_t>& triangles);

}  // namespace MeshUtils
}  // namespace Bowsiege
