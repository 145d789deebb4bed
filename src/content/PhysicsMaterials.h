#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/PhysicsMaterialDesc.h"
#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsMaterial.h"

namespace Bowsiege {

// The content's physics materials as assets of one world, one per name, for colliders
// to share.
class PhysicsMaterials {
public:
    PhysicsMaterials(engine::World& world,
                     const engine::ContentTable<PhysicsMaterialDesc>& materials);

    // nullptr when the content names no such material.
    engine::PhysicsMaterial* Find(std::string_view name) const;

private:
    std::map<std::string, engine::PhysicsMaterial*, std::less<>> byName_;
};

}  // namespace Bowsiege
