#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/DestructionMaterialDesc.h"
#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "gameplay/destruction/DestructionMaterial.h"

namespace Bowsiege {

// The content's destruction materials as assets of one world, one per name, for the
// bodies of castle walls to share.
class DestructionMaterials {
public:
    DestructionMaterials(engine::World& world,
                         const engine::ContentTable<DestructionMaterialDesc>& materials);

    // nullptr when the content names no such material.
    DestructionMaterial* Find(std::string_view name) const;

private:
    std::map<std::string, DestructionMaterial*, std::less<>> byName_;
};

}  // namespace Bowsiege
