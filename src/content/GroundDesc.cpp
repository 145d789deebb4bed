/*
 * Reads the ground strip: an offset, three required segments, and optional earth and grass values
 * that keep the defaults of GroundDesc when left out. A size out of range is reported and
 * replaced, so reading goes on to the fields after it.
 */
#include "content/GroundDesc.h"

namespace Bowsiege {

namespace {

// Narrower or lower segments than this are a slip in the numbers.
constexpr double MIN_SEGMENT_SIZE = 0.5;
constexpr double MAX_SEGMENT_SIZE = 100;

GroundSegmentDesc ReadSegment(engine::ContentObject& f) {
    GroundSegmentDesc s;
    const engine::Vector3 centre = f.Required("center").Vec3();
    auto sizeValue = f.Required("size");
    engine::Vector3 size = sizeValue.Vec3(engine::Vector3(1));
    // Only a size that was given is tested, so a missing one isn't reported twice. One bad axis is
    // enough: [12, 0.4, 6] is refused for its 0.4.
    if (sizeValue.Present() &&
        (glm::any(glm::lessThan(size, engine::Vector3(MIN_SEGMENT_SIZE))) ||
         glm::any(glm::greaterThan(size, engine::Vector3(MAX_SEGMENT_SIZE))))) {
        sizeValue.Error("expected every size from 0.5 to 100");
        size = engine::Vector3(1);
    }
    s.bounds = engine::Bounds(centre, size);
    s.canCastleBePlaced = f.Required("canCastleBePlaced").Bool();
    return s;
}

}  // namespace

GroundDesc ReadGround(engine::ContentObject& f) {
    GroundDesc g;
    g.offset = f.Required("offset").Vec3();
    // Kept for the check at the end, which must tell a written false from a field left out.
    auto flat = f.Required("flat");
    g.flat = flat.Record(ReadSegment);
    g.up = f.Required("up").Record(ReadSegment);
    g.down = f.Required("down").Record(ReadSegment);
    g.earthDepth = f.Optional("earthDepth").Number({1, 200}, g.earthDepth);
    g.grassThickness = f.Optional("grassThickness").Number({0.05, 5}, g.grassThickness);
    g.grass = f.Optional("grass").Colour(g.grass);
    g.earth = f.Optional("earth").Colour(g.earth);
    // Castles are placed on flat pieces only; a strip without one has no place for them.
    if (flat.Json() && flat.Json()->contains("canCastleBePlaced") && !g.flat.canCastleBePlaced)
        flat.Error("the flat piece must take castles (canCastleBePlaced: true)");
    return g;
}

}  // namespace Bowsiege
