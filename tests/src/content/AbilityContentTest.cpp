/*
 * Loads the game's content, first as shipped and then with abilities.json replaced, to check the
 * bombs ability and the messages its mistakes produce. Each bad file is loaded through
 * AbilityLoadErrors, which turns the loader's exception into a list of texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/AbilityDesc.h"
#include "content/GameContent.h"
#include "engine/platform/TempFolder.h"

using namespace Bowsiege;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

const std::filesystem::path ABILITY_SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

std::vector<std::string> AbilityLoadErrors(const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    try {
        // Only the errors matter, so the loaded content is dropped; an empty list means the load
        // succeeded.
        GameContent::Load(folder);
    } catch (const engine::ContentLoadError& e) {
        for (const engine::ContentError& error : e.Errors()) errors.push_back(error.Message());
    }
    return errors;
}

}  // namespace

TEST(AbilityContent, TheShippedBombsArmThreeUnitsWithTheBombArrow) {
    engine::ContentSet content = GameContent::Load(ABILITY_SHIPPED);
    const BombsAbilityDesc* bombs = content.Table<BombsAbilityDesc>().Find("bombs");
    ASSERT_NE(bombs, nullptr);
    EXPECT_EQ(bombs->unitsCount, 3);
    EXPECT_EQ(bombs->bombArrow.Name(), "bomb");
}

TEST(AbilityContent, TheArrowMustBeNamedAndKnownAndTheCountPositive) {
    // The other content files are copied unchanged, so whatever fails to load afterwards comes
    // from the abilities.json written here.
    TempFolder folder;
    for (auto& entry : std::filesystem::directory_iterator(ABILITY_SHIPPED))
        std::filesystem::copy(entry.path(), folder / entry.path().filename().string());

    WriteFile(folder / "abilities.json", R"({"bombs": {"unitsCount": 0, "bombArrow": "grenade"}})");
    std::vector<std::string> errors = AbilityLoadErrors(folder.Path());
    ASSERT_EQ(errors.size(), 2u);
    // Both mistakes are reported by one load. Sorting frees the test from their order and puts
    // bombArrow before unitsCount.
    std::sort(errors.begin(), errors.end());
    // The names listed come from the copied arrows.json, so adding an arrow to the shipped file
    // changes this text.
    EXPECT_EQ(errors[0],
              "abilities.json: $.bombs.bombArrow: unknown name \"grenade\"; expected one of the "
              "names in arrows.json: bomb, enemy, player");
    // Only the beginning is compared, leaving the wording of the expected range open.
    EXPECT_EQ(errors[1].rfind("abilities.json: $.bombs.unitsCount: expected ", 0), 0u) << errors[1];

    WriteFile(folder / "abilities.json", R"({"bombs": {"unitsCount": 2}})");
    errors = AbilityLoadErrors(folder.Path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("abilities.json: $.bombs.bombArrow: missing required field", 0), 0u)
        << errors[0];

    WriteFile(folder / "abilities.json", R"({"bombs": {"bombArrow": "bomb"}})");
    EXPECT_TRUE(AbilityLoadErrors(folder.Path()).empty());
    EXPECT_EQ(GameContent::Load(folder.Path()).Table<BombsAbilityDesc>().Find("bombs")->unitsCount,
              3)
        << "left out, the count is the ability's own";
}
