/*
 * Ties each content file to the function that reads it, loads a folder through those ties, and
 * keeps one installed content set for the whole process. LoadAtStart chains Load and Install, so a
 * folder that fails to load leaves the installed set as it was. CheckContent runs the same load
 * without installing the result, reads the settings file as well, and turns the number of problems
 * into an exit code.
 */
#include "content/GameContent.h"

#include <string>

#include "content/AbilityDesc.h"
#include "content/ArrowDesc.h"
#include "content/BattleSceneDesc.h"
#include "content/CastleDesc.h"
#include "content/DestructionMaterialDesc.h"
#include "content/GroundDesc.h"
#include "content/LevelCatalogueDesc.h"
#include "content/PhysicsMaterialDesc.h"
#include "content/UnitDesc.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace Bowsiege {

namespace {

constexpr int CHECK_FAILED = 2;

// A function-local static is built on first use, so Current() has an empty set to return even
// before the first Install.
engine::ContentSet& Installed() {
    static engine::ContentSet content;
    return content;
}

void LogErrors(const engine::ContentLoadError& e) {
    for (const engine::ContentError& error : e.Errors()) engine::Log::Error(error.Message());
}

}  // namespace

engine::ContentLoader GameContent::Loader() {
    engine::ContentLoader loader;
    loader.AddTable(MATERIALS_FILE, ReadPhysicsMaterial);
    loader.AddTable(ARROWS_FILE, ReadArrow);
    loader.AddTable(UNITS_FILE, ReadUnit);
    loader.AddTable(ARCHETYPES_FILE, ReadUnitArchetype);
    loader.AddTable(DESTRUCTION_FILE, ReadDestructionMaterial);
    loader.AddTable(CASTLES_FILE, ReadCastle);
    loader.AddTable(COLLECTIONS_FILE, ReadCastleCollection);
    loader.AddDocument(GROUND_FILE, ReadGround);
    loader.AddDocument(LEVELS_FILE, ReadLevelCatalogue);
    loader.AddDocument(BATTLE_SCENE_FILE, ReadBattleScene);
    loader.AddTable(ABILITIES_FILE, ReadBombsAbility);
    return loader;
}

engine::ContentSet GameContent::Load(const std::filesystem::path& folder) {
    return Loader().Load(folder);
}

bool GameContent::LoadAtStart(const std::filesystem::path& folder) {
    try {
        Install(Load(folder));
        return true;
    } catch (const engine::ContentLoadError& e) {
        LogErrors(e);
        return false;
    }
}

// Assigns into the one static set, so a reference taken earlier from Current() sees the new
// content from here on.
void GameContent::Install(engine::ContentSet content) {
    Installed() = std::move(content);
}

const engine::ContentSet& GameContent::Current() {
    return Installed();
}

int CheckContent(const std::filesystem::path& folder, const engine::EnvironmentLookup& env) {
    size_t problems = 0;
    try {
        GameContent::Load(folder);
    } catch (const engine::ContentLoadError& e) {
        LogErrors(e);
        problems += e.Errors().size();
    }
    // A separate try block, so that broken content files don't hide a problem in the settings.
    try {
        engine::Settings::Load(folder / "settings.json", env);
    } catch (const engine::SettingsError& e) {
        engine::Log::Error(e.what());
        // A settings failure counts as one problem, while content errors count singly: three of
        // them and bad settings give "4 problems".
        ++problems;
    }
    const std::string name = "\"" + folder.string() + "\"";
    if (problems) {
        engine::Log::Error("content folder " + name + ": " + std::to_string(problems) +
                           (problems == 1 ? " problem" : " problems"));
        return CHECK_FAILED;
    }
    engine::Log::Info("content folder " + name + " is valid");
    return 0;
}

}  // namespace Bowsiege
