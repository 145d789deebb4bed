/*
 * Registers every material of the content table as a world asset when constructed, and keeps a
 * pointer to each by name. Find only looks names up and creates nothing.
 */
#include "content/PhysicsMaterials.h"

namespace Bowsiege {

PhysicsMaterials::PhysicsMaterials(engine::World& world,
                                   const engine::ContentTable<PhysicsMaterialDesc>& materials) {
    for (const auto& [name, m] : materials)
        byName_[name] = &world.AddAsset<engine::PhysicsMaterial>(
            name, m.friction, m.bounciness, m.frictionCombine, m.bounceCombine);
}

engine::PhysicsMaterial* PhysicsMaterials::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace Bowsiege
