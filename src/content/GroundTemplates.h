#pragma once

#include <string>

#include "content/GroundDesc.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsMaterial.h"
#include "gameplay/castle/Ground.h"
#include "gameplay/castle/GroundSegment.h"

namespace Bowsiege {

// The ground segment templates of content/ground.json, built once into a world
// (outside every scene): solid pieces of the ground layer with grass over earth.
class GroundTemplates {
public:
    GroundTemplates(engine::World& world, const GroundDesc& desc,
                    engine::PhysicsMaterial* surface = nullptr);

    GroundSegment& Flat() const { return *flat_; }
    GroundSegment& Up() const { return *up_; }
    GroundSegment& Down() const { return *down_; }
    const engine::Vector3& Offset() const { return offset_; }

    // A scene object with a Ground that lays these segments from the content's
    // offset moved by `shift`; the strip is laid by its BuildGround.
    Ground& AddGround(engine::World& world, const std::string& name = "Ground",
                      const engine::Vector3& shift = engine::Vector3(0)) const;

private:
    GroundSegment& Build(engine::World& world, const GroundDesc& desc,
                         const GroundSegmentDesc& segment, const std::string& name, float rise);

    engine::PhysicsMaterial* surface_;
    engine::Vector3 offset_;
    GroundSegment* flat_;
    GroundSegment* up_;
    GroundSegment* down_;
};

}  // namespace Bowsiege
