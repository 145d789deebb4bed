#include "content/models/CastleModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/LowPolyMesh.h"

namespace Bowsiege::castle_model {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color METAL = engine::colors::Hex("#8E9AA6");
const Color WOOD = engine::colors::Hex("#B5813F");
const Color LID = engine::colors::Hex("#C8402F");
const Color ROPE = engine::colors::Hex("#6B4A2B");

Color Shade(const Color& c, float factor) {
    return {std::min(c.x * factor, 1.0f), std::min(c.y * factor, 1.0f),
            std::min(c.z * factor, 1.0f), c.w};
}

// Brightness of brick `i` in 0.9..1.08, the same for every piece so that alike pieces stay alike.
float BrickShade(int i) {
    static constexpr float SHADES[] = {1.0f, 0.92f, 1.06f, 0.96f, 1.03f, 0.9f, 1.08f};
    return SHADES[i % int(std::size(SHADES))];
}

}  // namespace

engine::MeshPtr BrickPiece(const Vector3& size, const Color& stone) {
    LowPolyMesh m;
    // Mortar joints as wide as a tenth of a course, at most 4 cm.
    const float course = size.y / 2;
    const float joint = std::min(0.04f, course * 0.1f);
    m.Box(Vector3(0), {size.x - 0.01f, size.y - 0.01f, size.z - 2 * joint},
          Shade(stone, MORTAR_SHADE));
    int brick = 0;
    auto lay = [&](float left, float width, float bottom) {
        m.Box({left + width / 2, bottom + course / 2, 0},
              {width - 2 * joint, course - 2 * joint, size.z}, Shade(stone, BrickShade(brick++)));
    };
    const float x0 = -size.x / 2, y0 = -size.y / 2, half = size.x / 2, quarter = size.x / 4;
    lay(x0, half, y0);
    lay(x0 + half, half, y0);
    lay(x0, quarter, y0 + course);
    lay(x0 + quarter, half, y0 + course);
    lay(x0 + 3 * quarter, quarter, y0 + course);
    return m.Finish("Brick Piece");
}

engine::MeshPtr Merlon(const Vector3& size, const Color& stone, const Color& cap) {
    LowPolyMesh m;
    const float capHeight = std::min(0.12f, size.y * 0.25f);
    m.Box({0, (size.y - capHeight) / 2, 0}, {size.x, size.y - capHeight, size.z}, stone);
    m.Box({0, size.y - capHeight / 2, 0}, {size.x + 0.08f, capHeight, size.z + 0.08f}, cap);
    return m.Finish("Merlon");
}

engine::MeshPtr Roof(const Vector3& size, const Color& color, const Color& trim) {
    LowPolyMesh m;
    const float eave = 0.2f;
    m.Box({0, eave / 2, 0}, {size.x + 0.3f, eave, size.z + 0.3f}, trim);
    m.Segment({0, eave, 0}, {0, size.y, 0}, {size.x + 0.2f, size.z + 0.2f}, {0, 0}, {1, 0, 0},
              color);
    return m.Finish("Roof");
}

engine::MeshPtr Flag(float height) {
    LowPolyMesh pole;
    pole.Box({0, height / 2, 0}, {0.08f, height, 0.08f}, METAL);
    pole.Ball({0, height + 0.06f, 0}, Vector3(0.09f), 6, 4, METAL);
    LowPolyMesh cloth;
    const Vector2 clothSize{height * 0.5f, height * 0.3f};
    cloth.Segment({0.04f, height - clothSize.y / 2, 0},
                  {0.04f + clothSize.x, height - clothSize.y * 0.6f, 0}, {clothSize.y, 0.04f},
                  {clothSize.y * 0.6f, 0.04f}, {0, 1, 0}, engine::colors::WHITE);
    engine::MeshPtr a = pole.Finish("Pole");
    engine::MeshPtr b = cloth.Finish("Cloth");
    std::vector<Vector3> vertices = a->Vertices(), normals = a->Normals();
    std::vector<Color> colors = a->Colors();
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), b->Vertices().begin(), b->Vertices().end());
    normals.insert(normals.end(), b->Normals().begin(), b->Normals().end());
    colors.insert(colors.end(), b->Colors().begin(), b->Colors().end());
    std::vector<uint32_t> clothTriangles = b->Triangles();
    for (uint32_t& i : clothTriangles) i += base;
    auto mesh = std::make_shared<engine::Mesh>("Flag");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(a->Triangles(), 0);
    mesh->SetTriangles(std::move(clothTriangles), 1);
    return mesh;
}

engine::MeshPtr Barrel(const Vector3& size) {
    LowPolyMesh m;
    // An eight-sided drum, bulging at its middle.
    m.Segment({0, 0, 0}, {0, size.y / 2, 0}, {size.x * 0.8f, size.z * 0.8f}, {size.x, size.z},
              {1, 0, 0}, WOOD);
    m.Segment({0, size.y / 2, 0}, {0, size.y, 0}, {size.x, size.z}, {size.x * 0.8f, size.z * 0.8f},
              {1, 0, 0}, Shade(WOOD, 0.92f));
    for (float y : {0.2f, 0.8f})
        m.Box({0, size.y * y, 0}, {size.x * 0.96f, 0.07f, size.z * 0.96f}, METAL);
    m.Box({0, size.y, 0}, {size.x * 0.7f, 0.05f, size.z * 0.7f}, LID);
    return m.Finish("Barrel");
}

engine::MeshPtr Balloon(float radius, const Color& color, float drop, const Vector2& platformSize) {
    LowPolyMesh m;
    const Color white = engine::colors::Hex("#FFF6E5");
    m.Ball(Vector3(0), {radius, radius * 1.15f, radius}, 10, 8, [&](const Vector3& d) {
        const float angle = std::atan2(d.z, d.x);
        return int(std::floor(angle / 3.14159265f * 5 + 10)) % 2 ? color : white;
    });
    m.Box({0, -radius * 1.15f - 0.15f, 0}, {radius * 0.5f, 0.3f, radius * 0.5f}, ROPE);
    const Vector3 knot{0, -radius * 1.15f - 0.3f, 0};
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vector3 corner{sx * platformSize.x * 0.45f, -drop, sz * platformSize.y * 0.45f};
            const Vector3 side = glm::normalize(glm::cross(corner - knot, Vector3(0, 0, 1)));
            m.Segment(knot, corner, {0.04f, 0.04f}, {0.04f, 0.04f}, side, ROPE);
        }
    return m.Finish("Balloon");
}

engine::MeshPtr Platform(const Vector3& size) {
    LowPolyMesh m;
    const int planks = std::max(2, int(size.x / 0.5f));
    const float width = size.x / float(planks);
    for (int i = 0; i < planks; ++i)
        m.Box({-size.x / 2 + width * (float(i) + 0.5f), 0, 0}, {width - 0.04f, size.y, size.z},
              Shade(WOOD, BrickShade(i)));
    for (float sz : {-1.0f, 1.0f})
        m.Box({0, -size.y * 0.6f, sz * size.z * 0.35f}, {size.x, size.y * 0.5f, 0.15f},
              Shade(WOOD, 0.75f));
    return m.Finish("Platform");
}

namespace {

// Neighbouring ground segments overlap by this much, so that no crack opens between them.
constexpr float SEAM_OVERLAP = 0.02f;
// How far a ground box's faces other than its front stand back from the front.
constexpr float FRONT_SKIN_INSET = 0.05f;

// A box whose front (its -z face, the one the battle's camera sees) is a face of its own
// and whose other faces start a little behind it. The side faces of neighbouring segments
// then lie clearly behind the front instead of flickering through it, lit edge-on, as
// bright seams.
void FrontedBox(LowPolyMesh& m, const Vector3& centre, const Vector3& size, const Color& color,
                const engine::Quaternion& rotation = engine::math::Identity()) {
    const float inset = std::min(FRONT_SKIN_INSET, size.z / 2);
    m.Box(centre + rotation * Vector3(0, 0, inset / 2), size - Vector3(0, 0, inset), color,
          rotation);
    // A box of no depth is its front and back faces alone.
    m.Box(centre - rotation * Vector3(0, 0, size.z / 2), {size.x, size.y, 0}, color, rotation);
}

}  // namespace

engine::MeshPtr GroundPiece(float width, float depth, float rise, float earthDepth,
                            float grassThickness, const Color& grass, const Color& earth) {
    LowPolyMesh m;
    const float low = std::min(0.0f, rise);
    const float across = width + SEAM_OVERLAP;
    if (rise == 0) {
        FrontedBox(m, {0, -grassThickness / 2, 0}, {across, grassThickness, depth}, grass);
        FrontedBox(m, {0, -(earthDepth + grassThickness) / 2, 0},
                   {across, earthDepth - grassThickness, depth - 0.01f}, earth);
        return m.Finish("Ground");
    }
    // A slope: slabs along the line from (-width/2, 0) to (width/2, rise), the
    // earth one thick enough to fill the wedge down to the lower end.
    const float length = std::sqrt(width * width + rise * rise) + SEAM_OVERLAP;
    const engine::Quaternion tilt =
        engine::math::AngleAxis(glm::degrees(std::atan2(rise, width)), Vector3(0, 0, 1));
    const Vector3 down = tilt * Vector3(0, -1, 0);
    const Vector3 middle{0, rise / 2, 0};
    const float fill = std::abs(rise) + grassThickness;
    FrontedBox(m, middle + down * (fill / 2), {length, fill, depth - 0.01f}, earth, tilt);
    FrontedBox(m, middle + down * (grassThickness / 2), {length, grassThickness, depth}, grass,
               tilt);
    FrontedBox(m, {0, low - earthDepth / 2, 0}, {across, earthDepth, depth - 0.01f}, earth);
    return m.Finish("Ground");
}

}  // namespace Bowsiege::castle_model
