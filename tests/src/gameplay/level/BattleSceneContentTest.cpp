/*
 * Checks the battle scene's content from both sides: the shipped folder must load with usable
 * values, and a copy of it with a faulty scene file must be refused with one exact message. Each
 * faulty case copies the shipped folder, overwrites the scene file, loads the result and compares
 * the full list of problems. The other files stay as shipped, so a problem in one of them would
 * fail these cases too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/BattleSceneDesc.h"
#include "content/GameContent.h"
#include "engine/content/ContentError.h"
#include "src/framework/FrameworkFixture.h"

namespace {

using namespace Bowsiege;

const std::filesystem::path BATTLE_CONTENT = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

TEST(BattleSceneContent, TheShippedSceneFramesWithinItsZoomsAndHasAChest) {
    // A problem in the shipped files throws here, which fails the test before any value is
    // compared.
    const engine::ContentSet content = GameContent::Load(BATTLE_CONTENT);
    const BattleSceneDesc& scene = content.Document<BattleSceneDesc>();
    EXPECT_LT(scene.camera.closeZoom, scene.camera.farZoom);
    EXPECT_GT(scene.chest.size.x, 0) << "the step of the chest's places";
    EXPECT_GT(scene.chest.health, 0);
    // The sandboxes light their scenes with the defaults: they are the battle's daylight.
    const DaylightLook defaults;
    // These are exact comparisons, so a new daylight value has to go into both the shipped file
    // and the defaults of DaylightLook.
    EXPECT_EQ(scene.daylight.sunDirection, defaults.sunDirection);
    EXPECT_EQ(scene.daylight.sunIntensity, defaults.sunIntensity);
    EXPECT_EQ(scene.daylight.shadowColor, defaults.shadowColor);
    EXPECT_EQ(scene.daylight.rimStrength, defaults.rimStrength);
    EXPECT_EQ(scene.daylight.hazeColor, defaults.hazeColor);
    EXPECT_EQ(scene.daylight.hazeStart, defaults.hazeStart);
    EXPECT_EQ(scene.daylight.hazeDepth, defaults.hazeDepth);
}

// The json replaces the whole scene file, and the error is the only message the load may give.
struct BrokenBattleCase {
    std::string json;
    std::string error;
};

class BrokenBattleScene : public ::testing::TestWithParam<BrokenBattleCase> {};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case by its
// expected error.
void PrintTo(const BrokenBattleCase& c, std::ostream* os) {
    *os << c.error;
}

TEST_P(BrokenBattleScene, NamesTheFieldAndWhatWasExpected) {
    framework_tests::TempFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(BATTLE_CONTENT))
        std::filesystem::copy(entry.path(), folder.Path() / entry.path().filename());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(folder.Path() / BATTLE_SCENE_FILE, std::ios::trunc) << GetParam().json;
    // Stays empty when the load succeeds, so a faulty scene that is accepted fails the comparison
    // below.
    std::vector<std::string> errors;
    try {
        GameContent::Load(folder.Path());
    } catch (const engine::ContentLoadError& e) {
        for (const engine::ContentError& error : e.Errors()) errors.push_back(error.Message());
    }
    EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
}

// A valid camera without the outer braces, which each case adds when it joins the parts.
constexpr const char* BATTLE_CAMERA =
    R"("camera": {"fieldOfView": 50, "closeZoom": 55, "farZoom": 75,
                  "gameplay": {"offset": [0, 0, 0], "rotation": [8, 0, 0]},
                  "menu": {"offset": [0, 3, 0], "rotation": [12, 0, 0]}})";

constexpr const char* BATTLE_CHEST = R"("chest": {"size": [1, 1, 1], "height": 1, "health": 10})";

// Each case breaks one rule and keeps the rest valid, such as farZoom 40 under closeZoom 55. When
// a case gives both haze distances, 200 and 150, the message blames hazeDepth. When it gives only
// hazeStart 600, the default depth applies and the message blames hazeStart.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBattleScene,
    ::testing::Values(
        BrokenBattleCase{
            R"({"camera": {"fieldOfView": 50, "closeZoom": 55, "farZoom": 40,
                 "gameplay": {"offset": [0, 0, 0], "rotation": [8, 0, 0]},
                 "menu": {"offset": [0, 3, 0], "rotation": [12, 0, 0]}},
                "chest": {"size": [1, 1, 1], "height": 1, "health": 10}})",
            "battle.json: $.camera.farZoom: expected a distance at least closeZoom"},
        BrokenBattleCase{std::string("{") + BATTLE_CAMERA +
                             R"(, "chest": {"size": [0, 1, 1], "height": 1, "health": 10}})",
                         "battle.json: $.chest.size: expected every size from 0.2 to 10"},
        BrokenBattleCase{std::string("{") + BATTLE_CAMERA + "}",
                         "battle.json: $.chest: missing required field; expected an object"},
        // A zero sun would light nothing (its direction cannot be normalised); a haze
        // reaching its full strength before it starts would jump from none to full.
        BrokenBattleCase{std::string("{") + BATTLE_CAMERA + ", " + BATTLE_CHEST +
                             R"(, "daylight": {"sunDirection": [0, 0, 0]}})",
                         "battle.json: $.daylight.sunDirection: expected a direction, not zero"},
        BrokenBattleCase{std::string("{") + BATTLE_CAMERA + ", " + BATTLE_CHEST +
                             R"(, "daylight": {"hazeStart": 200, "hazeDepth": 150}})",
                         "battle.json: $.daylight.hazeDepth: expected a distance beyond hazeStart"},
        BrokenBattleCase{std::string("{") + BATTLE_CAMERA + ", " + BATTLE_CHEST +
                             R"(, "daylight": {"hazeStart": 600}})",
                         "battle.json: $.daylight.hazeStart: expected a distance nearer than hazeDepth"}));

}  // namespace
