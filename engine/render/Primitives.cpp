/*
 * Generates simple meshes in code and places them in a world as ready-made objects. Shapes are
 * broken into convex polygons that go through Builder, which settles winding, normals and texture
 * coordinates, and Finish() turns the result into a Mesh. Sphere, Capsule and Cylinder describe
 * only a profile and leave the faces to Lathe, while Box, Plane and Quad hand over their corners
 * directly. CreatePrimitive sits on top and attaches the mesh and a default material to a new
 * object.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Collects flat-shaded polygons: each gets its own vertices and its face normal.
struct Builder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;

    // Corners in order around the polygon; wound so that its front faces `outward`.
    void Polygon(std::vector<Vector3> corners, const Vector3& outward) {
        if (corners.size() < 3)
            return;
        // The first three corners decide the normal for the whole polygon, so the corners must lie
        // in one plane and those three should not fall on a line.
        Vector3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        // Callers may list corners in either direction: a normal pointing against outward means
        // the order was the wrong way round, so both are flipped together.
        if (glm::dot(n, outward) < 0) {
            std::reverse(corners.begin(), corners.end());
            n = -n;
        }
        float len = glm::length(n);
        // A polygon without area has no normal of its own and takes the outward direction.
        n = len > 1e-12f ? n / len : glm::normalize(outward);
        uint32_t base = uint32_t(vertices.size());
        static const Vector2 CORNER_UV[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (size_t i = 0; i < corners.size(); ++i) {
            vertices.push_back(corners[i]);
            normals.push_back(n);
            // The four values suit a quad; a triangle uses the first three. They follow the order
            // after a possible reversal.
            uv.push_back(CORNER_UV[i % 4]);
        }
        // A fan from the first corner, which needs a convex polygon: a quad gives (0, 1, 2) and
        // (0, 2, 3), and n corners give n - 2 triangles.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    }

    MeshPtr Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        // Vertices go in first, because SetTriangles refuses indices beyond the current vertex
        // count. The lists are moved out, so a Builder makes one mesh.
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUv(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// Turns a profile (radius, height pairs from top to bottom) around the y axis.
// The shapes made this way are convex around the origin, so a face's outward
// side is the one facing away from it.
MeshPtr Lathe(const char* name, const std::vector<Vector2>& profile, int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    Builder b;
    auto at = [&](size_t k, int j) {
        // The modulo brings the last column back to angle 0 exactly, so the seam closes without a
        // rounding gap.
        float a = 2 * PI * float(j % segments) / float(segments);
        return Vector3(profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int j = 0; j < segments; ++j) {
            std::vector<Vector3> c;
            // A point on the axis is added once, not as two equal corners, so the band there
            // consists of triangles. A cylinder with 8 segments gets 8 triangles on top, 8 quads
            // around the side and 8 triangles below, 32 triangles in all.
            if (profile[k].x > 1e-6f) {
                c.push_back(at(k, j));
                c.push_back(at(k, j + 1));
            } else {
                c.push_back(at(k, j));
            }
            if (profile[k + 1].x > 1e-6f) {
                // The lower ring runs backwards so that the corners go round the quad instead of
                // crossing it.
                c.push_back(at(k + 1, j + 1));
                c.push_back(at(k + 1, j));
            } else {
                c.push_back(at(k + 1, j));
            }
            // Two neighbouring profile points on the axis leave just two corners and no face.
            if (c.size() < 3)
                continue;
            Vector3 centre(0);
            for (auto& p : c) centre += p;
            centre /= float(c.size());
            b.Polygon(std::move(c), centre);
        }
    return b.Finish(name);
}

}  // namespace

namespace primitives {

MeshPtr Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n(0);
            n[axis] = sign;
            // The other two axes, in cyclic order: for axis 1 (y) u is z and v is x.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vector3> c;
            for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                Vector3 p(0);
                p[axis] = sign * h[axis];
                p[u] = float(su) * h[u];
                p[v] = float(sv) * h[v];
                c.push_back(p);
            }
            // Both signs use the same corner order, since Polygon turns the faces that come out
            // backwards. Six separate faces make 24 vertices and 12 triangles, with hard edges.
            b.Polygon(std::move(c), n);
        }
    return b.Finish("Box");
}

MeshPtr Sphere(float radius, int segments, int rings) {
    // Two rings are the least that give a point between the poles.
    rings = std::max(rings, 2);
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        // The angle down from the top pole: 4 rings give 0, 45, 90, 135 and 180 degrees.
        float t = PI * float(i) / float(rings);
        // The sine of a rounded pi is not exactly 0, so the radius at both poles is set outright.
        profile.push_back(
            {i == 0 || i == rings ? 0.0f : radius * std::sin(t), radius * std::cos(t)});
    }
    return Lathe("Sphere", profile, segments);
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(capRings, 1);
    // Half the straight part, as height includes both caps: radius 0.5 and height 2 give 0.5, with
    // the top at y = 1. A height below twice the radius leaves 0, and the shape becomes a sphere
    // of that radius.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vector2> profile;
    for (int i = 0; i <= capRings; ++i) {
        float t = 0.5f * PI * float(i) / float(capRings);
        profile.push_back({i == 0 ? 0.0f : radius * std::sin(t), half + radius * std::cos(t)});
    }
    // Starts at the equator again, this time at -half. The two equator rings, one from each loop,
    // are what Lathe joins into the straight side.
    for (int i = 0; i <= capRings; ++i) {
        float t = 0.5f * PI + 0.5f * PI * float(i) / float(capRings);
        profile.push_back(
            {i == capRings ? 0.0f : radius * std::sin(t), -half + radius * std::cos(t)});
    }
    return Lathe("Capsule", profile, segments);
}

MeshPtr Cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    // The points on the axis close the ends with flat caps; without them the tube would be open.
    return Lathe("Cylinder", {{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

MeshPtr Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j) {
            // Cells are centred on the origin: width 10 with 2 subdivisions gives -5..0 and 0..5.
            float x0 = width * (float(i) / float(subdivisions) - 0.5f);
            float x1 = width * (float(i + 1) / float(subdivisions) - 0.5f);
            float z0 = depth * (float(j) / float(subdivisions) - 0.5f);
            float z1 = depth * (float(j + 1) / float(subdivisions) - 0.5f);
            // Each cell has its own four corners and the full 0..1 texture range, so a texture
            // repeats once per cell.
            b.Polygon({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}, {0, 1, 0});
        }
    return b.Finish("Plane");
}

MeshPtr Quad(float width, float height) {
    Builder b;
    float w = width * 0.5f, h = height * 0.5f;
    // Faces -z, with u running along x and v along y.
    b.Polygon({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}}, {0, 0, -1});
    return b.Finish("Quad");
}

MeshPtr Make(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached when the value matches none of the cases.
    return Box();
}

}  // namespace primitives

SceneObject& CreatePrimitive(World& world, PrimitiveType type, std::string name,
                             Transform* parent) {
    static const char* NAMES[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    // NAMES is indexed by the enum's value, so its order must follow that of PrimitiveType.
    SceneObject& o = world.CreateObject(name.empty() ? NAMES[int(type)] : std::move(name), parent);
    // Each call builds a new mesh, so changing one object's mesh leaves other primitives as they
    // are.
    o.AddComponent<MeshFilter>().SetSharedMesh(primitives::Make(type));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(
        world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque));
    return o;
}

}  // namespace engine
