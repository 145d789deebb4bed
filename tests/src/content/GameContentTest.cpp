#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/PhysicsMaterialDesc.h"
#include "content/PhysicsMaterials.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;
using engine::LogCapture;
using engine::LogLevel;
using engine::PhysicsMaterialCombine;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

auto NoEnvironment() {
    return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

// A copy of the shipped content folder to break.
class ContentCopy : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override {
        for (auto& entry : std::filesystem::directory_iterator(SHIPPED))
            std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    }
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
    EXPECT_EQ(materials.Names(), "ground, metal, stone, water, wood");
    const PhysicsMaterialDesc& water = *materials.Find("water");
    EXPECT_EQ(water.friction, 0);
    EXPECT_EQ(water.frictionCombine, PhysicsMaterialCombine::Minimum);
    EXPECT_EQ(materials.Find("stone")->bounceCombine, PhysicsMaterialCombine::Average)
        << "left out, the combine mode is Average";
}

TEST(ShippedContent, PassesTheCheck) {
    LogCapture log;
    EXPECT_EQ(CheckContent(SHIPPED, NoEnvironment()), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "content folder \"" + SHIPPED.string() + "\" is valid"));
}

TEST_F(ContentCopy, CheckLogsEveryProblemOfEveryFileAndFails) {
    WriteFile(folder / "materials.json", R"({
        "stone": {"friction": 60, "bounciness": 0.1, "bounceCombine": "Max"},
        "ice": {"friction": 0, "bouncines": 0}
    })");
    std::filesystem::remove(folder / "settings.json");
    LogCapture log;
    EXPECT_EQ(CheckContent(folder.Path(), NoEnvironment()), 2);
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
    const auto* installed = &GameContent::Current().Table<PhysicsMaterialDesc>();
    EXPECT_EQ(installed->Size(), 5u);

    WriteFile(folder / "materials.json", R"({"stone": {"friction": 0.5}})");
    LogCapture log;
    EXPECT_FALSE(GameContent::LoadAtStart(folder.Path()));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"materials.json: $.stone.bounciness: missing "
                                       "required field; expected a number from 0 to 1"});
    EXPECT_EQ(&GameContent::Current().Table<PhysicsMaterialDesc>(), installed)
        << "the content that was running stays";
    GameContent::Install(engine::ContentSet());
}

namespace {

// Not yet game content: arrows that react to the surfaces they strike.
struct TestArrow {
    engine::ContentRef<PhysicsMaterialDesc> sticksIn;
};

TestArrow ReadTestArrow(engine::ContentObject& f) {
    return {f.Required("sticksIn").Ref<PhysicsMaterialDesc>()};
}

}  // namespace

TEST_F(ContentCopy, AnotherFileNamesTheMaterialsByName) {
    WriteFile(folder / "arrows.json", R"({"broadhead": {"sticksIn": "wood"},
                                          "bodkin": {"sticksIn": "marble"}})");
    engine::ContentLoader loader = GameContent::Loader();
    loader.AddTable("arrows.json", ReadTestArrow);
    try {
        loader.Load(folder.Path());
        ADD_FAILURE() << "a dangling material loaded";
    } catch (const engine::ContentLoadError& e) {
        EXPECT_STREQ(e.what(),
                     "arrows.json: $.bodkin.sticksIn: unknown name \"marble\"; expected one of the "
                     "names in materials.json: ground, metal, stone, water, wood");
    }

    WriteFile(folder / "arrows.json", R"({"broadhead": {"sticksIn": "wood"}})");
    engine::ContentSet content = loader.Load(folder.Path());
    EXPECT_EQ(content.Table<TestArrow>().Find("broadhead")->sticksIn.Get(),
              content.Table<PhysicsMaterialDesc>().Find("wood"));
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
    EXPECT_EQ(materials.Find("marble"), nullptr);
    EXPECT_EQ(world.FindAssetsOfType<engine::PhysicsMaterial>().size(), 5u);
}
