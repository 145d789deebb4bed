/*
 * Tests the level catalogue as it comes out of its JSON file. The first tests turn the shipped
 * content into packs and levels in a world, then check their make-up, their colours and the order
 * in which the level service walks them. The later tests work on a temporary copy of the content
 * folder: they replace the levels file with a small catalogue, edited in one spot, and compare the
 * load's messages with the expected ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LevelCatalogue.h"
#include "content/LevelCatalogueDesc.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempFolder.h"
#include "framework/StoredKeys.h"
#include "src/framework/FrameworkFixture.h"

using namespace Bowsiege;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

const std::filesystem::path CATALOGUE_SHIPPED =
    std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

class ShippedCatalogue : public framework_tests::FrameworkTest {
protected:
    // Members are initialised in this order and each needs the one before: the catalogue is built
    // from the content, and the collection is a reference obtained from the catalogue.
    engine::ContentSet content = GameContent::Load(CATALOGUE_SHIPPED);
    LevelCatalogue catalogue{world, content};
    const LevelCollection& collection = catalogue.Collection();
};

}  // namespace

TEST_F(ShippedCatalogue, PacksMixEveryKindOfLevelAndEndWithTheirBoss) {
    ASSERT_GE(collection.PacksCount(), 3);
    // A set drops duplicates, so its size matches the number of packs only if no two packs share a
    // symbol.
    std::set<std::string> symbols;
    for (int p = 0; p < collection.PacksCount(); ++p) {
        const LevelPack& pack = collection.GetLevelPack(p);
        EXPECT_GE(pack.LevelsCount(), 8) << pack.Name();
        EXPECT_LE(pack.LevelsCount(), 12) << pack.Name();
        std::set<std::string> features;
        for (int l = 0; l < pack.LevelsCount(); ++l) features.insert(pack.GetLevelFeature(l));
        // Comparing whole sets works both ways: a pack that lacks one of the four features fails,
        // and so does a pack with a fifth.
        EXPECT_EQ(features, (std::set<std::string>{"Boss", "Default", "Draka", "Gold"}))
            << pack.Name();
        EXPECT_EQ(pack.GetLevelFeature(pack.LevelsCount() - 1), "Boss") << pack.Name();
        EXPECT_FALSE(pack.PlayerImage.empty()) << pack.Name();
        EXPECT_FALSE(pack.PrizeImage.empty()) << pack.Name();
        ASSERT_NE(pack.castleFlagMaterial, nullptr) << pack.Name();
        symbols.insert(pack.castleFlagSymbol);
        for (const LevelExample* level : pack.Levels) {
            // Has to be an ASSERT, as the next line dereferences Type.
            ASSERT_NE(level->Type, nullptr);
            EXPECT_NE(level->Type->LevelFaction, nullptr) << level->LevelName;
        }
    }
    EXPECT_EQ(symbols.size(), size_t(collection.PacksCount())) << "each pack flies its own flag";
}

TEST_F(ShippedCatalogue, PackFlagColourAndLevelCirclesComeFromTheFile) {
    const LevelCatalogueDesc& desc = content.Document<LevelCatalogueDesc>();
    const LevelPack& first = collection.GetLevelPack(0);
    // The expected name and colour are read from the parsed document, so editing them in the
    // shipped file does not break this test.
    EXPECT_EQ(first.Name(), desc.packs[0].name);
    EXPECT_EQ(first.castleFlagMaterial->MainColor(), desc.packs[0].flagColor);
    // Compares addresses: with one material shared between packs, setting the colour of one flag
    // would change the other.
    EXPECT_NE(first.castleFlagMaterial, collection.GetLevelPack(1).castleFlagMaterial);
    // Counts on the last level being the Boss, which the test above checks for each pack.
    const LevelExample& boss = *first.Levels.back();
    EXPECT_EQ(boss.InnerCircleColor, desc.types.at("Boss").innerCircleType)
        << "a level without its own circle colour takes its type's";
    EXPECT_EQ(boss.Type->Icon, "badge_boss");
    EXPECT_EQ(boss.Type->LevelFaction->HealthBarIcon, "faction_warlords");
}

// Sizes 10, 11 and 12: the sequence walks the packs and starts them over.
TEST_F(ShippedCatalogue, FeedsTheLevelSequenceRoundAndRound) {
    // The index is the stored one. Loop counts from 1, while pack keeps growing from one loop to
    // the next instead of returning to 0.
    struct Case {
        int index, pack, levelInPack, loop, total;
        const char* type;
    };
    // The packs start at indices 0, 10 and 21, and a loop has 33 levels. Index 32 is 32 - 21 = 11,
    // the last level of the third pack. Index 35 is 2 into the second loop, so pack 3 is the first
    // pack again. Index 76 leaves 10 after two loops, the start of the second pack, and is
    // reported as pack 2 * 3 + 1 = 7.
    const Case cases[] = {
        {0, 0, 0, 1, 10, "default"}, {9, 0, 9, 1, 10, "boss"},
        {11, 1, 1, 1, 11, "gold"},   {32, 2, 11, 1, 12, "boss"},
        {35, 3, 2, 2, 10, "gold"},   {33 * 2 + 10, 7, 0, 3, 11, "default"},
    };
    for (const Case& c : cases) {
        // Stored before the service is set up, because the service takes its place in the sequence
        // from this value. A new service for each case carries nothing over from the last one.
        engine::Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, c.index);
        Vantrel::LevelService service;
        std::string reportedType;
        service.OnLevelStarted += [&](const Vantrel::LevelInfo& i) { reportedType = i.levelType; };
        service.Setup(collection);
        Vantrel::LevelSequenceInfo info = service.CurrentSequenceInfo();
        EXPECT_EQ(info.pack, c.pack) << c.index;
        EXPECT_EQ(info.levelInPack, c.levelInPack) << c.index;
        EXPECT_EQ(info.loop, c.loop) << c.index;
        EXPECT_EQ(info.totalLevelsInPack, c.total) << c.index;
        // Raises OnLevelStarted before it returns, so the handler above has already filled
        // reportedType on the next line.
        service.LevelStarted();
        EXPECT_EQ(reportedType, c.type) << c.index;
    }
}

namespace {

// A small valid catalogue; each case edits one spot of it.
const char* const SMALL_CATALOGUE = R"({
  "factions": {"raiders": {"healthBarIcon": "faction_raiders"}},
  "types": {
    "Default": {"feature": "Default", "faction": "raiders", "analytics": "default", "innerCircleType": "#9AA7B4"},
    "Boss": {"feature": "Boss", "faction": "raiders", "analytics": "boss", "icon": "badge_boss", "innerCircleType": "#D9483B", "typeIcon": "type_boss"}
  },
  "packs": [{"name": "hills", "playerImage": "player_squire", "prizeImage": "prize_chest",
             "flagColor": "#C0392B", "flagSymbol": "flag_symbol_wolf",
             "levels": [{"type": "Default"}, {"type": "Boss"}]}]
})";

// Replaces only the first match, so the searched text must be long enough to be unique: "faction":
// "raiders" stands in both types, and the case for Boss therefore includes the analytics field. A
// text that is not found fails the test, since an unedited catalogue would prove nothing.
std::string EditedCatalogue(const std::string& from, const std::string& to) {
    std::string json = SMALL_CATALOGUE;
    size_t at = json.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the small catalogue has no " << from;
        return json;
    }
    return json.replace(at, from.size(), to);
}

// The load's problems, as `content check` prints them.
std::vector<std::string> CatalogueErrors(const std::filesystem::path& folder) {
    // An empty result means the content loaded. An exception of another type is not caught and
    // fails the calling test.
    try {
        GameContent::Load(folder);
    } catch (const engine::ContentLoadError& e) {
        std::vector<std::string> messages;
        for (const engine::ContentError& error : e.Errors()) messages.push_back(error.Message());
        return messages;
    }
    return {};
}

// Gives each test a fresh copy of the shipped folder, so a test can overwrite or remove the levels
// file without touching the source tree.
class CatalogueFileCopy : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override {
        for (auto& entry : std::filesystem::directory_iterator(CATALOGUE_SHIPPED))
            std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    }
};

}  // namespace

// The baseline for the table below: since the unedited text loads without a problem, each message
// there is due to its edit.
TEST_F(CatalogueFileCopy, TheSmallCatalogueLoads) {
    WriteFile(folder / LEVELS_FILE, SMALL_CATALOGUE);
    EXPECT_EQ(CatalogueErrors(folder.Path()), std::vector<std::string>{});
}

TEST_F(CatalogueFileCopy, BrokenCataloguesNameTheFieldAndWhatWasExpected) {
    struct Case {
        std::string from, to;
        std::vector<std::string> errors;
    };
    // The whole list of messages is compared, so an edit must not cause follow-up errors: giving
    // Boss the feature "Dragon" reports the feature alone, not also the pack's last level. The
    // last row is the one with two messages, as it empties packs and moves the old array to an
    // unknown field. Known names are listed in sorted order, Boss before Default, although the
    // file declares Default first.
    const std::vector<Case> table = {
        {R"([{"type": "Default"}, {"type": "Boss"}])",
         "[]",
         {"levels.json: $.packs[0].levels: a pack needs at least one level"}},
        {R"({"type": "Default"}, {"type": "Boss"})",
         R"({"type": "Dragon"}, {"type": "Boss"})",
         {"levels.json: $.packs[0].levels[0].type: unknown name \"Dragon\"; expected one of the "
          "names in $.types: Boss, Default"}},
        {R"({"type": "Boss"}])",
         R"({"type": "Boss"}, {"type": "Default"}])",
         {"levels.json: $.packs[0].levels[2].type: expected the last level of a pack to be of a "
          "type whose feature is \"Boss\", found \"Default\""}},
        {R"("feature": "Boss")",
         R"("feature": "Dragon")",
         {"levels.json: $.types.Boss.feature: expected one of \"Default\", \"Gold\", \"Draka\", "
          "\"Boss\", found \"Dragon\""}},
        {R"("faction": "raiders", "analytics": "boss")",
         R"("faction": "orcs", "analytics": "boss")",
         {"levels.json: $.types.Boss.faction: unknown name \"orcs\"; expected one of the names "
          "in $.factions: raiders"}},
        {R"("#C0392B")",
         R"("#C0392")",
         {"levels.json: $.packs[0].flagColor: expected a colour \"#RRGGBB\", found \"#C0392\""}},
        {R"("#D9483B")",
         R"("red")",
         {"levels.json: $.types.Boss.innerCircleType: expected a colour \"#RRGGBB\", found "
          "\"red\""}},
        {R"({"type": "Boss"}])",
         R"({"type": "Boss", "innerCircleColor": "#GG0000"}])",
         {"levels.json: $.packs[0].levels[1].innerCircleColor: expected a colour \"#RRGGBB\", "
          "found \"#GG0000\""}},
        {R"("type_boss")",
         R"("Type Boss")",
         {"levels.json: $.types.Boss.typeIcon: expected a picture name in lower-case words "
          "joined by underscores, found \"Type Boss\""}},
        {R"("analytics": "boss")",
         R"("analytics": "boss__fight")",
         {"levels.json: $.types.Boss.analytics: expected an analytics name in lower-case words "
          "joined by underscores, found \"boss__fight\""}},
        {R"("flagSymbol": "flag_symbol_wolf",)",
         "",
         {"levels.json: $.packs[0].flagSymbol: missing required field; expected a text"}},
        {R"("packs": [{)",
         R"("packs": [], "more": [{)",
         {"levels.json: $.packs: the catalogue needs at least one pack",
          "levels.json: $.more: unknown field; expected one of factions, types, packs"}},
    };
    for (const Case& c : table) {
        WriteFile(folder / LEVELS_FILE, EditedCatalogue(c.from, c.to));
        EXPECT_EQ(CatalogueErrors(folder.Path()), c.errors) << c.to;
    }
}

TEST_F(CatalogueFileCopy, ContentCheckCountsACatalogueProblem) {
    WriteFile(folder / LEVELS_FILE, EditedCatalogue(R"("#C0392B")", R"("#C0392")"));
    // Must exist before the check runs, since the messages are looked up in it afterwards.
    engine::LogCapture log;
    // The returned 2 is not the number of problems: the summary line of the same run counts 1.
    EXPECT_EQ(CheckContent(folder.Path(),
                           [](std::string_view) -> std::optional<std::string> { return {}; }),
              2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "levels.json: $.packs[0].flagColor: expected a colour \"#RRGGBB\", "
                             "found \"#C0392\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "content folder \"" + folder.Path().string() + "\": 1 problem"));
}

TEST_F(CatalogueFileCopy, AMissingCatalogueIsAProblem) {
    std::filesystem::remove(folder / LEVELS_FILE);
    std::vector<std::string> errors = CatalogueErrors(folder.Path());
    // Stops the test on an empty list, which errors[0] below could not be read from.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 matches only at the very start, so this checks the file
    // name and leaves the rest of the message open.
    EXPECT_EQ(errors[0].rfind("levels.json: ", 0), 0u) << errors[0];
}
