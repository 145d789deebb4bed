/*
 * Adds one world asset per content entry and keeps plain pointers to them, so a found material is
 * valid only while the world lives.
 */
#include "content/DestructionMaterials.h"

namespace Bowsiege {

DestructionMaterials::DestructionMaterials(
    engine::World& world, const engine::ContentTable<DestructionMaterialDesc>& materials) {
    for (const auto& [name, desc] : materials)
        byName_[name] = &world.AddAsset<DestructionMaterial>(name, desc);
}

DestructionMaterial* DestructionMaterials::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace Bowsiege
