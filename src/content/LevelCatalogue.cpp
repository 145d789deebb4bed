/*
 * Turns the level catalogue description into linked world assets, from the bottom up: factions,
 * then the types that point to them, then packs with their levels. Two local maps from name to
 * asset resolve the links and are dropped at the end, after which the assets refer to each other
 * by pointer alone.
 */
#include "content/LevelCatalogue.h"

#include <map>
#include <memory>
#include <string>

#include "content/LevelCatalogueDesc.h"
#include "engine/render/RenderSystem.h"

namespace Bowsiege {

using engine::World;

LevelCatalogue::LevelCatalogue(World& world, const engine::ContentSet& content) {
    const LevelCatalogueDesc& desc = content.Document<LevelCatalogueDesc>();
    std::map<std::string, const Faction*, std::less<>> factions;
    for (const auto& [name, f] : desc.factions) {
        auto& faction = world.AddAsset<Faction>(name);
        faction.HealthBarIcon = f.healthBarIcon;
        factions[name] = &faction;
    }
    // Names were checked at load, so every faction and type is found.
    std::map<std::string, const LevelType*, std::less<>> types;
    for (const auto& [name, t] : desc.types) {
        auto& type = world.AddAsset<LevelType>(name);
        type.feature = t.feature;
        type.LevelFaction = factions.at(t.faction);
        type.Scene.path = t.scene;
        type.Analytics = t.analytics;
        type.Icon = t.icon;
        type.InnerCircleType = t.innerCircleType;
        type.TypeIcon = t.typeIcon;
        types[name] = &type;
    }
    const engine::MaterialPtr& lit = world.System<engine::RenderSystem>().DefaultMaterial(
        engine::ShaderKind::Lit, engine::BlendMode::Opaque);
    collection_ = &world.AddAsset<LevelCollection>("Level Collection");
    for (const LevelPackDesc& p : desc.packs) {
        auto& pack = world.AddAsset<LevelPack>(p.name);
        for (const LevelExampleDesc& l : p.levels) {
            // A level without a name of its own lends its asset the type's name, while LevelName
            // stays empty.
            auto& level = world.AddAsset<LevelExample>(l.levelName.empty() ? l.type : l.levelName);
            level.LevelName = l.levelName;
            level.Type = types.at(l.type);
            level.InnerCircleColor = l.innerCircleColor;
            pack.Levels.push_back(&level);
        }
        pack.PlayerImage = p.playerImage;
        pack.PrizeImage = p.prizeImage;
        // The lit material is copied before it is coloured. Setting the colour on the shared one
        // would tint whatever else is drawn with it and leave all packs with the last pack's flag
        // colour.
        auto cloth = std::make_shared<engine::Material>(*lit);
        cloth->SetName(p.name + " Flag");
        cloth->SetMainColor(p.flagColor);
        pack.castleFlagMaterial = std::move(cloth);
        pack.castleFlagSymbol = p.flagSymbol;
        collection_->LevelPacks.push_back(&pack);
    }
}

}  // namespace Bowsiege
