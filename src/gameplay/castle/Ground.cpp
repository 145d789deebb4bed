/*
 * Lays a strip of ground by walking a cursor from piece to piece, then stands castles on it.
 * BuildGround has to come first: SpawnSegment records each copy in segments_, and PlaceCastle
 * picks from that list alone. Both seed a fresh generator, so equal seeds and inputs give equal
 * terrain and equal picks.
 */
#include "gameplay/castle/Ground.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Bowsiege {

using engine::Vector3;

namespace {

// The shortest text that reads back as x: "-60", not "-60.000000".
std::string Coordinate(float x) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, end);
}

}  // namespace

void Ground::BuildGround(int maxHeight, int seed) {
    if (!horizontalSegment || !upSegment || !downSegment) {
        engine::Log::Error("Ground \"" + Owner().Name() +
                           "\" needs its horizontal, up and down segment templates");
        return;
    }
    engine::SubtractiveRandom random(seed);
    Vector3 cursor = offset;
    int height = 0;
    for (int i = 0; i < FLAT_SEGMENTS; ++i) {
        cursor = SpawnSegment(*horizontalSegment, cursor, 0);
        // -2 and 0 add nothing; -1 falls and 1 rises where the height allows.
        int r = random.Next(-2, 2);
        // With maxHeight 1, draws of 1, 1, -1 give a rise to height 1, nothing, then a fall to 0.
        // The number is drawn even when the limit blocks the step, so maxHeight does not shift
        // later draws.
        if (height > 0 && r == -1) {
            cursor = SpawnSegment(*downSegment, cursor, -1);
            --height;
        } else if (height < maxHeight && r == 1) {
            cursor = SpawnSegment(*upSegment, cursor, +1);
            ++height;
        }
    }
}

Vector3 Ground::SpawnSegment(const GroundSegment& segmentPrefab, const Vector3& cursorPos,
                             float upOffsetSign) {
    const engine::Bounds& b = segmentPrefab.bounds;
    // At cursor x 10 with extents.x 2 the piece stands at 12 and the next cursor is 14. The
    // ground's own z goes into the position but not the cursor, or it would pile up along the
    // strip.
    Vector3 position(cursorPos.x + b.extents.x, cursorPos.y,
                     cursorPos.z + GetTransform().Position().z);
    GroundSegment& segment =
        GetWorld().Instantiate(segmentPrefab, position, engine::math::Identity());
    segments_.emplace_back(&segment);
    return {cursorPos.x + b.Size().x, cursorPos.y + upOffsetSign * b.extents.y, cursorPos.z};
}

GroundSegment* Ground::PlaceCastle(Castle& castle, float startX, float endX, int seed) {
    engine::SubtractiveRandom random(seed);
    std::vector<GroundSegment*> candidates;
    for (const engine::Ref<GroundSegment>& ref : segments_) {
        GroundSegment* segment = ref.Get();
        if (!segment || !segment->CanCastleBePlaced())
            continue;
        engine::Bounds span = segment->WorldBounds();
        if (endX >= span.Min().x && startX <= span.Max().x)
            candidates.push_back(segment);
    }
    if (candidates.empty()) {
        engine::Log::Error("No ground segment where a castle can be placed between x " +
                           Coordinate(startX) + " and " + Coordinate(endX) + " for castle \"" +
                           castle.Owner().Name() + "\"; it stays where it is");
        return nullptr;
    }
    GroundSegment* chosen = candidates[size_t(random.Next(0, int(candidates.size())))];
    Vector3 position = chosen->WorldBounds().center;
    // Takes off the ground's z that SpawnSegment added to the piece.
    position.z -= GetTransform().Position().z;
    castle.GetTransform().SetPosition(position);
    return chosen;
}

}  // namespace Bowsiege
