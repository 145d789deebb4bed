#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/BattleTemplates.h"
#include "content/CastleDesc.h"
#include "content/DestructionMaterials.h"
#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/castle/CastleCollection.h"

namespace Bowsiege {

// The castle templates and castle collections of the content, built once into a
// world (outside every scene) and found by their content names. Castles are made
// of modules; a module's blocks are destructible bodies of brick pieces, each a box
// collider with a mesh shared by every alike piece of every castle.
class CastleTemplates {
public:
    CastleTemplates(engine::World& world, const engine::ContentSet& content,
                    const BattleTemplates& battle, const DestructionMaterials& materials);

    // nullptr when the content has no such entry.
    Castle* FindCastle(std::string_view name) const;
    CastleCollection* FindCollection(std::string_view name) const;

private:
    Castle& BuildCastle(const std::string& name, const CastleDesc& desc);
    void BuildModule(engine::SceneObject& castle, const CastleModuleDesc& desc);
    void BuildBlock(engine::SceneObject& module, const CastleBlockDesc& desc);
    void BuildBalloon(engine::SceneObject& module, const CastleBalloonDesc& desc);
    void AddFlag(engine::SceneObject& holder, const engine::Vector3& localFoot,
                 const engine::Color& color);
    void AddBarrel(engine::SceneObject& module, const engine::Vector3& position);
    // A solid piece of the castle layer drawn with a shared mesh.
    engine::SceneObject& AddPiece(engine::SceneObject& parent, const char* name,
                                  const engine::Vector3& localPosition,
                                  const engine::MeshPtr& mesh);
    // One mesh per key, made on first use.
    template <class Make>
    const engine::MeshPtr& SharedMesh(const std::string& key, Make make);
    const engine::MaterialPtr& ClothMaterial(const engine::Color& color);

    engine::World& world_;
    const BattleTemplates& battle_;
    const DestructionMaterials& materials_;
    engine::MaterialPtr lit_;
    engine::SceneObject* barrelBlast_ = nullptr;
    engine::SceneObject* balloonPop_ = nullptr;
    std::map<std::string, engine::MeshPtr> meshes_;
    std::map<std::string, engine::MaterialPtr> cloths_;
    std::map<std::string, engine::Ref<Castle>, std::less<>> castles_;
    std::map<std::string, CastleCollection*, std::less<>> collections_;
};

}  // namespace Bowsiege
