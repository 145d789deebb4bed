#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/Singleton.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/castle/GroundSegment.h"

namespace Bowsiege {

// The battle's strip of ground, built from segment templates and shaped by
// the level index, so that a level always has the same terrain and the same
// castle places.
class Ground final : public engine::Cloneable<Ground, Vantrel::SingletonMono<Ground>> {
public:
    // Flat pieces laid, each possibly followed by one rise or fall.
    static constexpr int FLAT_SEGMENTS = 50;

    engine::Ref<GroundSegment> horizontalSegment;
    engine::Ref<GroundSegment> upSegment;
    engine::Ref<GroundSegment> downSegment;
    // Where the strip starts.
    engine::Vector3 offset{0};

    // Lays the strip left to right from `offset`; its height in steps stays
    // within 0..maxHeight. One number is drawn from the seed per flat piece.
    void BuildGround(int maxHeight, int seed);
    // Moves the castle onto one of the placeable segments whose x-span meets
    // [startX, endX] (touching counts), chosen by the first draw of `seed`, and
    // returns that segment: the side's current segment. With no such segment
    // the castle stays where it is and the result is null.
    GroundSegment* PlaceCastle(Castle& castle, float startX, float endX, int seed);

    // In creation order.
    const std::vector<engine::Ref<GroundSegment>>& Segments() const { return segments_; }

private:
    // Places a copy of the template at the cursor and returns the cursor moved
    // past it, up or down by half its height as upOffsetSign says.
    engine::Vector3 SpawnSegment(const GroundSegment& segmentPrefab,
                                 const engine::Vector3& cursorPos, float upOffsetSign);

    std::vector<engine::Ref<GroundSegment>> segments_;
};

}  // namespace Bowsiege
