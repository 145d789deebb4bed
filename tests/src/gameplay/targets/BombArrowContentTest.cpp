/*
 * Checks the bomb arrow from its JSON description to the components on the built template, and the
 * rules for reading an explosion block. The fixture loads the game's real content and builds
 * materials and then templates from it, so one test can compare the description with the finished
 * arrow. The other test works in a temporary copy of the content, where it rewrites the arrows
 * file and reloads it to see defaults and error messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ArrowDesc.h"
#include "content/BattleTemplates.h"
#include "content/GameContent.h"
#include "content/PhysicsMaterials.h"
#include "engine/platform/TempFolder.h"
#include "gameplay/destruction/DestructionExplosion.h"
#include "gameplay/targets/ArrowExplosion.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// The source directory is a macro supplied by the build, so the tests find the content whatever
// folder they are run from.
const std::filesystem::path SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

class ShippedBombArrow : public testing_support::HeadlessWorld {
protected:
    // Declaration order matters: the materials are built from the content, and the templates take
    // both.
    engine::ContentSet content = GameContent::Load(SHIPPED);
    PhysicsMaterials materials{world, content.Table<PhysicsMaterialDesc>()};
    BattleTemplates templates{world, content, materials};
};

}  // namespace

TEST_F(ShippedBombArrow, IsABombHeadedArrowWithAnOrangeTrailThatExplodes) {
    const ArrowDesc* desc = content.Table<ArrowDesc>().Find("bomb");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->look.head, ArrowHead::Bomb);
    EXPECT_EQ(desc->settings.trailColor, engine::colors::Hex("#F29B30"));
    ASSERT_TRUE(desc->explosion.has_value());
    EXPECT_FALSE(content.Table<ArrowDesc>().Find("player")->explosion.has_value())
        << "plain arrows do not explode";

    Arrow* arrow = templates.FindArrow("bomb");
    ASSERT_NE(arrow, nullptr);
    const ArrowExplosionSettings& e = *desc->explosion;
    auto* explosion = arrow->Owner().GetComponent<ArrowExplosion>();
    ASSERT_NE(explosion, nullptr);
    // These are compared with the loaded description instead of fixed numbers, so retuning the
    // content does not break the test.
    EXPECT_EQ(explosion->damage, e.damage);
    EXPECT_EQ(explosion->force, e.force);
    EXPECT_EQ(explosion->radius, e.radius);
    EXPECT_EQ(explosion->unitsMask, LayerMask(DAMAGEABLE_LAYER));
    ASSERT_TRUE(explosion->explosionPrefab);
    EXPECT_TRUE(explosion->explosionPrefab->IsTemplate());

    auto* masonry = arrow->Owner().GetComponent<DestructionExplosion>();
    ASSERT_NE(masonry, nullptr);
    EXPECT_EQ(masonry->damage, e.masonryDamage);
    EXPECT_EQ(masonry->radius, e.masonryRadius);
    EXPECT_EQ(masonry->mask, LayerMask(CASTLE_LAYER) | LayerMask(BROKEN_PIECES_LAYER));
    EXPECT_FALSE(masonry->explodeOnAwake);

    EXPECT_EQ(templates.FindArrow("player")->Owner().GetComponent<ArrowExplosion>(), nullptr);
}

TEST(BombArrowContent, AnExplosionLeftOutTakesTheComponentsDefaultsAndABrokenOneNamesItsField) {
    // Working on a copy leaves the other content files in place for a full load and the shipped
    // folder untouched.
    TempFolder folder;
    for (auto& entry : std::filesystem::directory_iterator(SHIPPED))
        std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    // The arrows below have no "bomb": the bomb ability arms with the one that explodes.
    WriteFile(folder / "abilities.json", R"({"bombs": {"bombArrow": "player"}})");
    const std::string arrow = R"({"player": {"hitMask": ["Default"], "ragdollMask": ["Ragdoll"],
        "interactions": [], "explosion": %s}, "enemy": {"hitMask": ["Default"],
        "ragdollMask": ["Ragdoll"], "interactions": []}})";
    // Each call fills a fresh copy of the text, so the two-character placeholder is still there
    // for the next call.
    auto write = [&](const std::string& explosion) {
        std::string json = arrow;
        json.replace(json.find("%s"), 2, explosion);
        WriteFile(folder / "arrows.json", json);
    };

    // An empty object still counts as an explosion; leaving the key out, as "enemy" does, means
    // none.
    write("{}");
    engine::ContentSet content = GameContent::Load(folder.Path());
    const ArrowExplosionSettings& e = *content.Table<ArrowDesc>().Find("player")->explosion;
    // Default-built components supply the expected values, so the content defaults cannot drift
    // away from them unnoticed.
    const ArrowExplosion component;
    const DestructionExplosion masonry;
    EXPECT_EQ(e.damage, component.damage);
    EXPECT_EQ(e.force, component.force);
    EXPECT_EQ(e.radius, component.radius);
    EXPECT_EQ(e.masonryDamage, masonry.damage);
    EXPECT_EQ(e.masonryForce, masonry.force);
    EXPECT_EQ(e.masonryRadius, masonry.radius);

    // Three separate mistakes go into one file: a radius below 0.1, a misspelt layer name and an
    // unknown key. One load has to report them all, so reading must go on after the first error.
    write(R"({"radius": 0, "masonry": {"mask": ["Grond"]}, "blast": 3})");
    try {
        GameContent::Load(folder.Path());
        // Reached only when the load does not throw; without it the test would pass with nothing
        // checked.
        ADD_FAILURE() << "a broken explosion loaded";
    } catch (const engine::ContentLoadError& error) {
        std::string all;
        for (const engine::ContentError& m : error.Errors()) all += m.Message() + "\n";
        EXPECT_NE(
            all.find("arrows.json: $.player.explosion.radius: expected a number from 0.1 to 100"),
            std::string::npos)
            << all;
        EXPECT_NE(all.find("arrows.json: $.player.explosion.masonry.mask[0]: expected one of"),
                  std::string::npos)
            << all;
        EXPECT_NE(all.find("$.player.explosion.blast"), std::string::npos) << all;
    }
}
