/*
 * Checks that the shipped content loads, that loading and checking report each problem with its
 * file and field, and that the objects built from the content carry its values. Cases on the real
 * folder compare entries across tables; cases on a temporary copy overwrite or remove files and
 * compare the messages, taken from the log or from the exception. The last fixture builds unit and
 * arrow templates in a headless world and makes copies of them. The installed content is global,
 * so the case that installs some puts an empty set back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/ArrowDesc.h"
#include "content/BattleTemplates.h"
#include "content/GameContent.h"
#include "content/PhysicsMaterialDesc.h"
#include "content/PhysicsMaterials.h"
#include "content/UnitDesc.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/UnitStats.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;
using engine::LogCapture;
using engine::LogLevel;
using engine::PhysicsMaterialCombine;
using engine::SceneObject;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

// An environment lookup that reports each name as unset, so variables on the machine that runs the
// tests can't change the outcome.
auto NoEnvironment() {
    return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

// A copy of the shipped content folder to break.
class ContentCopy : public ::testing::Test {
protected:
    TempFolder folder;
    // GoogleTest makes a new fixture for each case, so each one starts from an unbroken copy.
    // Without the recursive option a subfolder would bring along only the files directly inside
    // it.
    void SetUp() override {
        for (auto& entry : std::filesystem::directory_iterator(SHIPPED))
            std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    }
    // Lower levels are left out and the logged order is kept, so callers that compare whole lists
    // also check the order of the messages.
    std::vector<std::string> Errors(const LogCapture& log) const {
        std::vector<std::string> errors;
        for (auto& e : log.Entries())
            if (e.level == LogLevel::Error)
                errors.push_back(e.text);
        return errors;
    }
};

}  // namespace

TEST(ShippedContent, LoadsWithEveryNamedSurface) {
    engine::ContentSet content = GameContent::Load(SHIPPED);
    const auto& materials = content.Table<PhysicsMaterialDesc>();
    // The names come out sorted and joined in one string. A new surface changes this line, the
    // counts of 5 further down and the name lists in the expected messages.
    EXPECT_EQ(materials.Names(), "ground, metal, stone, water, wood");
    const PhysicsMaterialDesc& water = *materials.Find("water");
    EXPECT_EQ(water.friction, 0);
    EXPECT_EQ(water.frictionCombine, PhysicsMaterialCombine::Minimum);
    EXPECT_EQ(materials.Find("stone")->bounceCombine, PhysicsMaterialCombine::Average)
        << "left out, the combine mode is Average";
}

TEST(ShippedContent, PassesTheCheck) {
    // Set up before the check runs, so that its messages are captured.
    LogCapture log;
    EXPECT_EQ(CheckContent(SHIPPED, NoEnvironment()), 0);
    // The size is exact: a valid folder logs its one info line and no warning beside it.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "content folder \"" + SHIPPED.string() + "\" is valid"));
}

TEST_F(ContentCopy, CheckLogsEveryProblemOfEveryFileAndFails) {
    // Four problems go into this file and the removed settings file makes the fifth. The entries
    // for ground, metal, water and wood are kept complete, because arrows refer to surfaces by
    // name and a missing one would add errors of its own. A broken entry still counts as a name:
    // stone has two bad fields, yet no reference to it is reported.
    WriteFile(folder / "materials.json", R"({
        "stone": {"friction": 60, "bounciness": 0.1, "bounceCombine": "Max"},
        "ice": {"friction": 0, "bouncines": 0},
        "ground": {"friction": 0.8, "bounciness": 0}, "metal": {"friction": 0.3, "bounciness": 0.2},
        "water": {"friction": 0, "bounciness": 0}, "wood": {"friction": 0.5, "bounciness": 0.1}
    })");
    // The check reads the settings as well as the content tables, so this problem is added to the
    // others and doesn't hide them.
    std::filesystem::remove(folder / "settings.json");
    LogCapture log;
    // A status, not a count: five problems still give 2.
    EXPECT_EQ(CheckContent(folder.Path(), NoEnvironment()), 2);
    // The order matters in this comparison. The ice entry is reported before stone although the
    // file has them the other way round, and inside ice the missing field comes before the unknown
    // one. The summary line comes last and doesn't count itself among the 5.
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "materials.json: $.ice.bounciness: missing required field; expected a number "
                  "from 0 to 1",
                  "materials.json: $.ice.bouncines: unknown field; expected one of friction, "
                  "bounciness, frictionCombine, bounceCombine",
                  "materials.json: $.stone.friction: expected a number from 0 to 2, found 60",
                  "materials.json: $.stone.bounceCombine: expected one of \"Average\", "
                  "\"Minimum\", \"Multiply\", \"Maximum\", found \"Max\"",
                  "cannot read the settings file \"" + (folder / "settings.json").string() +
                      "\"; it holds the deployment values (see content/settings.json)",
                  "content folder \"" + folder.Path().string() + "\": 5 problems",
              }));
}

TEST_F(ContentCopy, LoadingAtStartInstallsOnlyContentThatLoaded) {
    ASSERT_TRUE(GameContent::LoadAtStart(folder.Path()));
    // The address of the table is remembered because it tells whether the installed set was
    // replaced: equal values after a second load would not prove that.
    const auto* installed = &GameContent::Current().Table<PhysicsMaterialDesc>();
    EXPECT_EQ(installed->Size(), 5u);

    // Only stone is incomplete, lacking its bounciness. The other four surfaces are whole, so
    // exactly one error is expected.
    WriteFile(folder / "materials.json", R"({"stone": {"friction": 0.5},
        "ground": {"friction": 0.8, "bounciness": 0}, "metal": {"friction": 0.3, "bounciness": 0.2},
        "water": {"friction": 0, "bounciness": 0}, "wood": {"friction": 0.5, "bounciness": 0.1}})");
    // The capture starts after the successful load, so it holds the messages of the failed one
    // alone.
    LogCapture log;
    EXPECT_FALSE(GameContent::LoadAtStart(folder.Path()));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"materials.json: $.stone.bounciness: missing "
                                       "required field; expected a number from 0 to 1"});
    EXPECT_EQ(&GameContent::Current().Table<PhysicsMaterialDesc>(), installed)
        << "the content that was running stays";
    // Current() outlives the case, so an empty set is installed to keep this content from reaching
    // later ones. The pointer taken above must not be used after this call.
    GameContent::Install(engine::ContentSet());
}

class PhysicsMaterialAssets : public testing_support::HeadlessWorld {};

TEST_F(PhysicsMaterialAssets, AreMadeOnePerContentMaterialWithItsValues) {
    engine::ContentSet content = GameContent::Load(SHIPPED);
    PhysicsMaterials materials(world, content.Table<PhysicsMaterialDesc>());
    engine::PhysicsMaterial* water = materials.Find("water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Name(), "water");
    EXPECT_EQ(water->friction, content.Table<PhysicsMaterialDesc>().Find("water")->friction);
    EXPECT_EQ(water->frictionCombine, PhysicsMaterialCombine::Minimum);
    // An unknown name gives null, not some default surface.
    EXPECT_EQ(materials.Find("marble"), nullptr);
    // Counted after the failed lookup, so it also shows that asking for "marble" added no
    // material.
    EXPECT_EQ(world.FindAssetsOfType<engine::PhysicsMaterial>().size(), 5u);
}

TEST(ShippedContent, ArrowsReactToEveryNamedSurfaceAndUnitsNameTheirArrows) {
    engine::ContentSet content = GameContent::Load(SHIPPED);
    const auto& materials = content.Table<PhysicsMaterialDesc>();
    for (const auto& [name, arrow] : content.Table<ArrowDesc>()) {
        // Keyed by name, so a surface listed twice counts once. With five surfaces, an arrow that
        // leaves one out ends with 4 entries and fails the size check.
        std::map<std::string, ArrowInteractions> reactions;
        for (const ArrowInteractionDesc& i : arrow.interactions) {
            // Compared by address: the reference must lead to the entry in the table itself, not
            // to an equal copy.
            EXPECT_EQ(i.material.Get(), materials.Find(i.material.Name())) << name;
            reactions[i.material.Name()] = i.reaction;
        }
        // The size has to be checked before the lookups below, because operator[] on a map inserts
        // an entry for a missing key and would fill the gap it should reveal.
        EXPECT_EQ(reactions.size(), materials.Size()) << name << " reacts to every surface";
        EXPECT_EQ(reactions["stone"], ArrowInteractions::Pierce) << name;
        EXPECT_EQ(reactions["wood"], ArrowInteractions::PierceAndAttach) << name;
        EXPECT_EQ(reactions["metal"], ArrowInteractions::Bounce) << name;
        EXPECT_EQ(reactions["water"], ArrowInteractions::Destroy) << name;
        // One shared bit is enough for the units and the ground, while the ragdoll mask must have
        // no bit in common with the hit mask.
        EXPECT_TRUE(arrow.settings.hitMask & UNITS_MASK) << name;
        EXPECT_TRUE(arrow.settings.hitMask & GROUND_MASK) << name;
        EXPECT_FALSE(arrow.settings.hitMask & RAGDOLL_MASK)
            << name << ": bones are searched, never stop";
        EXPECT_EQ(arrow.settings.ragdollMask, RAGDOLL_MASK) << name;
    }
    const auto& units = content.Table<UnitDesc>();
    EXPECT_EQ(units.Find("playerBowman")->arrow.Get(), content.Table<ArrowDesc>().Find("player"));
    EXPECT_EQ(units.Find("enemyBowman")->arrow.Get(), content.Table<ArrowDesc>().Find("enemy"));
    // The two sides must differ in tunic colour.
    EXPECT_NE(units.Find("playerBowman")->look.tunicColor,
              units.Find("enemyBowman")->look.tunicColor);
    for (const auto& [name, archetype] : content.Table<UnitArchetypeDesc>())
        EXPECT_EQ(archetype.unit.Get(), units.Find(archetype.unit.Name())) << name;
}

namespace {

// The two slots are filled by text replacement, not by printf, and take raw JSON, so callers pass
// complete arrays with their brackets.
const char* const ARROW_WITH = R"({"player": {
    "hitMask": %s, "ragdollMask": ["Ragdoll"], "interactions": %s}})";

std::string ArrowsFile(const std::string& hitMask, const std::string& interactions) {
    std::string json = ARROW_WITH;
    // Each replacement takes the first slot still left. Once the hit mask is in, the next search
    // finds the interactions slot, so the order of the two calls decides which value goes where,
    // and the hit mask must not contain the marker itself.
    json.replace(json.find("%s"), 2, hitMask);
    json.replace(json.find("%s"), 2, interactions);
    return json;
}

}  // namespace

// Each edit breaks one rule of the battle's content; the load names the file, the
// field's path and what it expected. Where arrows.json is rewritten without the
// enemy's arrow and the bomb, the unit that looses one and the ability that arms
// with the other dangle too.
TEST_F(ContentCopy, BrokenArrowsUnitsAndArchetypesNameTheFieldAndWhatWasExpected) {
    // A valid list, for rows whose mistake lies in the hit mask.
    const std::string stone = R"([{"material": "stone", "reaction": "Pierce"}])";
    const std::string unknownEnemy =
        "units.json: $.enemyBowman.arrow: unknown name \"enemy\"; expected one of the names in "
        "arrows.json: player";
    const std::string unknownBomb =
        "abilities.json: $.bombs.bombArrow: unknown name \"bomb\"; expected one of the names in "
        "arrows.json: player";
    // A row replaces a whole file and may expect several errors, since one bad file can also break
    // references from others.
    struct Case {
        std::string file, json;
        std::vector<std::string> errors;
    };
    // A name counts as known even when its entry has a bad field: the messages about the dangling
    // arrows still offer "player", the very arrow that is broken here.
    const std::vector<Case> table = {
        {"arrows.json",
         ArrowsFile(R"(["Default", "Grond"])", stone),
         {"arrows.json: $.player.hitMask[1]: expected one of \"Default\", \"IgnoreRaycast\", "
          "\"DamageableUnits\", \"Ground\", \"Ragdoll\", \"Arrows\", \"BrokenPieces\", "
          "\"PoppedPlatform\", found \"Grond\"",
          unknownEnemy, unknownBomb}},
        {"arrows.json",
         ArrowsFile(R"(["Default"])", R"([{"material": "stone", "reaction": "Pierce"},
                                     {"material": "stone", "reaction": "Bounce"}])"),
         {"arrows.json: $.player.interactions[1].material: material \"stone\" is listed twice; "
          "expected each material once",
          unknownEnemy, unknownBomb}},
        {"arrows.json",
         ArrowsFile(R"(["Default"])", R"([{"material": "marble", "reaction": "Shatter"}])"),
         {"arrows.json: $.player.interactions[0].reaction: expected one of \"Pierce\", \"Bounce\", "
          "\"PierceAndAttach\", \"Destroy\", found \"Shatter\"",
          "arrows.json: $.player.interactions[0].material: unknown name \"marble\"; expected one "
          "of "
          "the names in materials.json: ground, metal, stone, water, wood",
          unknownEnemy, unknownBomb}},
        {"units.json",
         R"({"playerBowman": {"arrow": "longbow", "health": -1}})",
         {"units.json: $.playerBowman.health: expected a number from 0.01 to 100000, found -1",
          "units.json: $.playerBowman.arrow: unknown name \"longbow\"; expected one of the names "
          "in arrows.json: bomb, enemy, player",
          "archetypes.json: $.enemyBowman.unit: unknown name \"enemyBowman\"; expected one of the "
          "names in units.json: playerBowman"}},
        // The castles' seats name the shipped archetypes, which stay.
        {"archetypes.json",
         R"({"bowman": {"unit": "archer"},
                                "playerBowman": {"unit": "playerBowman", "radius": 1.1},
                                "enemyBowman": {"unit": "enemyBowman", "radius": 1.1}})",
         {"archetypes.json: $.bowman.radius: missing required field; expected a number from 0.1 "
          "to 20",
          "archetypes.json: $.bowman.unit: unknown name \"archer\"; expected one of the names in "
          "units.json: enemyBowman, playerBowman"}},
    };
    for (const Case& c : table) {
        WriteFile(folder / c.file, c.json);
        try {
            GameContent::Load(folder.Path());
            // Without this line a load that succeeds would skip the comparison in the handler, and
            // the row would pass.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const engine::ContentLoadError& e) {
            std::vector<std::string> errors;
            for (const engine::ContentError& error : e.Errors()) errors.push_back(error.Message());
            // Both lists are sorted, so the rows needn't follow the order in which the loader goes
            // through files and fields. Duplicates are kept, so an error reported twice still
            // fails.
            std::sort(errors.begin(), errors.end());
            std::vector<std::string> expected = c.errors;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(errors, expected) << c.json;
        }
        // The next row must find this file whole again, or the errors of the two rows would mix.
        std::filesystem::copy_file(SHIPPED / c.file, folder / c.file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

class BattleTemplatesFromContent : public testing_support::HeadlessWorld {
protected:
    engine::ContentSet content = GameContent::Load(SHIPPED);
    // Declared between the content it reads and the templates that take it, as members are
    // initialised in the order of declaration.
    PhysicsMaterials materials{world, content.Table<PhysicsMaterialDesc>()};
    BattleTemplates templates{world, content, materials};
};

TEST_F(BattleTemplatesFromContent, UnitsLooseTheArrowTheyNameAndArrowsReactByTheNamedSurfaces) {
    for (auto [unitName, arrowName] :
         {std::pair{"playerBowman", "player"}, {"enemyBowman", "enemy"}}) {
        Unit* unit = templates.FindUnit(unitName);
        Arrow* arrow = templates.FindArrow(arrowName);
        ASSERT_NE(unit, nullptr) << unitName;
        ASSERT_NE(arrow, nullptr) << arrowName;
        // The unit must point at the very template that the lookup by name returns.
        EXPECT_EQ(unit->arrowPrefab.Get(), arrow) << unitName;
        const UnitDesc& desc = *content.Table<UnitDesc>().Find(unitName);
        EXPECT_EQ(unit->health, desc.settings.health);
        EXPECT_EQ(unit->fallDistance, desc.settings.fallDistance);
        EXPECT_EQ(unit->Owner().GetComponent<UnitStats>()->healthPerLevel,
                  desc.settings.healthPerLevel);

        EXPECT_EQ(arrow->hitMask, content.Table<ArrowDesc>().Find(arrowName)->settings.hitMask);
        // An arrow learns its reactions when it is created in a scene.
        Arrow& loosed = *world.Instantiate(arrow->Owner()).GetComponent<Arrow>();
        // Reactions are asked for by material object, so these lookups also show that the arrows
        // and this fixture use the same surfaces.
        EXPECT_EQ(loosed.InteractionFor(materials.Find("metal")), ArrowInteractions::Bounce);
        EXPECT_EQ(loosed.InteractionFor(materials.Find("wood")),
                  ArrowInteractions::PierceAndAttach);
        EXPECT_EQ(loosed.InteractionFor(materials.Find("water")), ArrowInteractions::Destroy);
        // A null material is a valid question and gets Pierce, the reaction the shipped arrows
        // also have for stone.
        EXPECT_EQ(loosed.InteractionFor(nullptr), ArrowInteractions::Pierce);
    }
    UnitArchetype* archetype = templates.FindArchetype("enemyBowman");
    ASSERT_NE(archetype, nullptr);
    // The archetype shares the unit template and makes no second one.
    EXPECT_EQ(archetype->prefab.Get(), templates.FindUnit("enemyBowman"));
    EXPECT_EQ(archetype->radius, content.Table<UnitArchetypeDesc>().Find("enemyBowman")->radius);
    EXPECT_EQ(templates.FindUnit("archer"), nullptr);
}

TEST_F(BattleTemplatesFromContent, AreTemplatesThatCopiesLeaveUntouched) {
    // Checked before the first copy is made, while the fixture has already built its templates.
    EXPECT_TRUE(world.FindObjectsOfType<Unit>().empty()) << "templates stay outside every scene";
    Unit* unitTemplate = templates.FindUnit("playerBowman");
    SceneObject& copy = world.Instantiate(unitTemplate->Owner());
    Unit& unit = *copy.GetComponent<Unit>();
    EXPECT_NE(&unit, unitTemplate);
    EXPECT_EQ(unit.arrowPrefab.Get(), templates.FindArrow("player"))
        << "the arrow template is outside the copied tree, so the copy looses the same one";
    // Just the copy is counted, so the template is still outside the scene after it has been
    // copied.
    EXPECT_EQ(world.FindObjectsOfType<Unit>().size(), 1u);
}
