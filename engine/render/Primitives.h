#pragma once

#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class SceneObject;
class Transform;
class World;

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Low-poly shapes centred on the origin, flat shaded (no vertex is shared
// between faces) with outward normals and clockwise front faces.
namespace primitives {

// Edge lengths along x, y, z; 24 vertices, 36 indices.
MeshPtr Box(Vector3 size = Vector3(1));
// segments around y, rings from pole to pole.
MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Along y; height includes both caps.
MeshPtr Capsule(float radius = 0.5f, float height = 2, int segments = 12, int capRings = 3);
MeshPtr Cylinder(float radius = 0.5f, float height = 2, int segments = 12);
// In the xz plane, facing +y.
MeshPtr Plane(float width = 10, float depth = 10, int subdivisions = 1);
// In the xy plane, facing −z: towards a camera that looks along +z.
MeshPtr Quad(float width = 1, float height = 1);

MeshPtr Make(PrimitiveType type);

}  // namespace primitives

// A scene object with a MeshFilter holding the shape and a MeshRenderer with
// the render system's default Lit material.
SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::string name = {},
                             Transform* parent = nullptr);

}  // namespace engine
