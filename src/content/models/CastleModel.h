#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace Bowsiege {

// The low-poly meshes castles and ground are dressed with. Each is made once per
// size and colour and shared by every piece that looks alike, so that the renderer
// draws all alike pieces in one instanced call.
namespace castle_model {

// Mortar between bricks, as a share of the stone's brightness.
inline constexpr float MORTAR_SHADE = 0.6f;

// A wall piece of `size` centred on its origin: two courses of bricks in running
// bond (two bricks below, a whole between two halves above, so that neighbouring
// pieces continue the bond), each brick's shade varied a little, set in darker mortar.
engine::MeshPtr BrickPiece(const engine::Vector3& size, const engine::Color& stone);
// A merlon of `size` standing on its origin: one stone with a thin cap.
engine::MeshPtr Merlon(const engine::Vector3& size, const engine::Color& stone,
                       const engine::Color& cap);
// A tower roof on its origin: an eave band and a pyramid of `size`.
engine::MeshPtr Roof(const engine::Vector3& size, const engine::Color& color,
                     const engine::Color& trim);
// A flag on its origin: submesh 0 the pole, submesh 1 the white cloth that the
// renderer's second material colours.
engine::MeshPtr Flag(float height);
// An upright barrel of `size` standing on its origin: wood with metal hoops and a red lid.
engine::MeshPtr Barrel(const engine::Vector3& size);
// A balloon of `radius` centred on its origin, striped in `color` and white, with
// ropes down to the corners of a platform `drop` below it of `platformSize` (x, z).
engine::MeshPtr Balloon(float radius, const engine::Color& color, float drop,
                        const engine::Vector2& platformSize);
// A plank platform of `size` centred on its origin.
engine::MeshPtr Platform(const engine::Vector3& size);
// A ground segment: grass `grassThickness` thick over earth reaching `earthDepth`
// below, its top rising by `rise` from the left end to the right end of `width`.
engine::MeshPtr GroundPiece(float width, float depth, float rise, float earthDepth,
                            float grassThickness, const engine::Color& grass,
                            const engine::Color& earth);

}  // namespace castle_model

}  // namespace Bowsiege
