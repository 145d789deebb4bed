/*
 * Follows destruction materials from JSON to the running world. A loader reads each entry into a
 * DestructionMaterialDesc, DestructionMaterials turns those into world assets found by name, and
 * CheckContent refuses a folder with a bad entry. The tests cover the shipped entries, the
 * defaults for fields left out, and the exact wording of the errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/DestructionMaterialDesc.h"
#include "content/DestructionMaterials.h"
#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"
#include "gameplay/Layers.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The content folder of the source tree, fixed at compile time. The tests only read from it;
// anything they alter is written to a temporary folder.
const std::filesystem::path SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

class DestructionContentTest : public testing_support::HeadlessWorld {};

TEST_F(DestructionContentTest, TheShippedStoneAndWoodLoadAsWorldAssets) {
    engine::ContentSet content = GameContent::Load(SHIPPED);
    const auto& table = content.Table<DestructionMaterialDesc>();
    EXPECT_EQ(table.Names(), "stone, wood");
    DestructionMaterials materials(world, table);
    DestructionMaterial* stone = materials.Find("stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Name(), "stone");
    EXPECT_FLOAT_EQ(stone->density, table.Find("stone")->density);
    EXPECT_EQ(stone->brokenPiecesLayer, BROKEN_PIECES_LAYER);
    // breakLayers is a mask with one bit per layer, while brokenPiecesLayer is a layer number, so
    // the number has to become a mask before the two can be compared.
    EXPECT_TRUE(stone->breakLayers & LayerMask(BROKEN_PIECES_LAYER))
        << "debris knocks more pieces out";
    EXPECT_LT(materials.Find("wood")->density, stone->density);
    // An unknown name gives null and no default material, so callers have to check.
    EXPECT_EQ(materials.Find("glass"), nullptr);
}

TEST_F(DestructionContentTest, FieldsLeftOutTakeTheValuesOfANewAsset) {
    testing_support::TempFolder folder;
    // The empty entry shows the defaults, and the other shows how layer names become a mask.
    testing_support::WriteFile(
        folder / DESTRUCTION_FILE,
        R"({"plain": {}, "tiled": {"breakLayers": ["Default", "BrokenPieces"]}})");
    engine::ContentLoader loader;
    // Only this table is registered, so the folder needs no other content file.
    loader.AddTable(DESTRUCTION_FILE, ReadDestructionMaterial);
    engine::ContentSet content = loader.Load(folder.Path());
    const DestructionMaterialDesc& plain = *content.Table<DestructionMaterialDesc>().Find("plain");
    // Comparing with a newly made asset keeps the defaults of the description and of the asset
    // from drifting apart. The literal numbers further down pin the values themselves.
    DestructionMaterial fresh;
    EXPECT_EQ(plain.density, fresh.density);
    EXPECT_EQ(plain.pieceDensity, fresh.pieceDensity);
    EXPECT_EQ(plain.breakLayers, 0);
    EXPECT_EQ(plain.brokenPiecesLayer, fresh.brokenPiecesLayer);
    EXPECT_EQ(plain.breakThreshold, 70);
    EXPECT_EQ(plain.damageResistance, 500);
    EXPECT_EQ(plain.breakRadiusImpulse, 100);
    EXPECT_EQ(plain.fadeOutTime, 3);
    // "Default" is layer 0 and "BrokenPieces" layer 11, so the mask is 1 + 2048 = 2049.
    EXPECT_EQ(content.Table<DestructionMaterialDesc>().Find("tiled")->breakLayers, 1 | 1 << 11);
}

struct BadEntry {
    const char* name;
    const char* json;
    const char* error;
};

class BadDestructionContent : public ::testing::TestWithParam<BadEntry> {};

TEST_P(BadDestructionContent, StopsTheCheckNamingFilePathExpectedAndFound) {
    testing_support::TempFolder folder;
    // The whole shipped folder is copied and then one file replaced, so nothing but the entry
    // under test can be at fault.
    for (auto& entry : std::filesystem::directory_iterator(SHIPPED))
        std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    // Each file keeps both materials, which the castles name.
    testing_support::WriteFile(folder / DESTRUCTION_FILE, GetParam().json);
    // Has to exist before the check runs, or the errors it logs would be missed.
    LogCapture log;
    EXPECT_EQ(
        CheckContent(folder.Path(),
                     [](std::string_view) -> std::optional<std::string> { return std::nullopt; }),
        2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error)) << GetParam().error;
    // One problem in all: the untouched material beside the bad one, written as {}, must not raise
    // a second.
    EXPECT_EQ(log.Count(LogLevel::Error, "\": 1 problem"), 1u) << "the only one";
}

// Each case spoils one field of one material and leaves the other empty. The mask 2048 (1 << 11)
// and the number 11 both point at the BrokenPieces layer, yet they are refused because layers have
// to be given by name. The misspelt field shows that unknown names are errors and are not skipped.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadDestructionContent,
    ::testing::Values(
        BadEntry{"WeightlessStone", R"({"stone": {"density": 0}, "wood": {}})",
                 "destruction.json: $.stone.density: expected a number of at least 0.01, found 0"},
        BadEntry{"HeavierWhenBroken", R"({"stone": {"pieceDensity": 1.5}, "wood": {}})",
                 "destruction.json: $.stone.pieceDensity: expected a number from 0 to 1, found "
                 "1.5"},
        BadEntry{"NoSuchLayer",
                 R"({"stone": {"breakLayers": ["BrokenPieces", "Rubble"]}, "wood": {}})",
                 "destruction.json: $.stone.breakLayers[1]: expected one of \"Default\", "
                 "\"IgnoreRaycast\", \"DamageableUnits\", \"Ground\", \"Ragdoll\", \"Arrows\", "
                 "\"BrokenPieces\", \"PoppedPlatform\", found \"Rubble\""},
        BadEntry{"AMaskForAList", R"({"stone": {"breakLayers": 2048}, "wood": {}})",
                 "destruction.json: $.stone.breakLayers: expected an array, found 2048"},
        BadEntry{"ANumberForALayer", R"({"wood": {"brokenPiecesLayer": 11}, "stone": {}})",
                 "destruction.json: $.wood.brokenPiecesLayer: expected one of \"Default\", "
                 "\"IgnoreRaycast\", \"DamageableUnits\", \"Ground\", \"Ragdoll\", \"Arrows\", "
                 "\"BrokenPieces\", \"PoppedPlatform\", found 11"},
        BadEntry{"ZeroImpulsePerUnit", R"({"wood": {"breakRadiusImpulse": 0}, "stone": {}})",
                 "destruction.json: $.wood.breakRadiusImpulse: expected a number of at least "
                 "0.01, found 0"},
        BadEntry{"Misspelt", R"({"wood": {"densty": 20}, "stone": {}})",
                 "destruction.json: $.wood.densty: unknown field; expected one of density, "
                 "pieceDensity, breakLayers, brokenPiecesLayer, breakThreshold, "
                 "damageResistance, breakRadiusImpulse, fadeOutTime"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
