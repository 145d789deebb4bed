/*
 * Checks the shipped castle content in two ways. The first fixture loads the real content folder,
 * builds templates from it in a headless world, and its cases stand copies of the castles in the
 * scene to measure seats, health, bounds, shared meshes and placement on the ground. The second
 * copies the folder to a temporary one, where each table row breaks one file, loads the folder and
 * compares the full list of errors with one expected message. Both start from the same source
 * folder, and only the temporary copy is written to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/BattleTemplates.h"
#include "content/CastleDesc.h"
#include "content/CastleTemplates.h"
#include "content/DestructionMaterials.h"
#include "content/GameContent.h"
#include "content/GroundDesc.h"
#include "content/GroundTemplates.h"
#include "content/PhysicsMaterials.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/TempFolder.h"
#include "gameplay/castle/Castle.h"
#include "gameplay/castle/CastleCollection.h"
#include "gameplay/castle/Ground.h"
#include "gameplay/destruction/DestructionPiece.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;

namespace {

const std::filesystem::path CASTLE_SHIPPED = std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content";

// The shipped content built into a headless world, as a battle scene builds it.
class CastleTemplatesWorld : public testing_support::HeadlessWorld {
protected:
    engine::PhysicsWorld& physicsWorld = world.System<engine::PhysicsWorld>();
    // The order of these members is part of the setup: each is initialised from those above it, so
    // the content loads first, the surfaces come before the battle templates, and those and the
    // masonry before the castles.
    engine::ContentSet content = GameContent::Load(CASTLE_SHIPPED);
    PhysicsMaterials surfaces{world, content.Table<PhysicsMaterialDesc>()};
    BattleTemplates battle{world, content, surfaces};
    DestructionMaterials masonry{world, content.Table<DestructionMaterialDesc>()};
    CastleTemplates castles{world, content, battle, masonry};

    // The name must exist in the content, as the result is dereferenced. EXPECT is used because
    // GoogleTest's ASSERT macros return without a value, which a function returning a reference
    // can't do.
    const CastleCollection& Collection(const char* name) {
        const CastleCollection* c = castles.FindCollection(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // A copy of the template standing in the scene, set up as the level sets it up.
    Castle& Raise(const Castle& castle, const engine::Vector3& at = engine::Vector3(0)) {
        auto& copy = *world.Instantiate(castle.Owner()).GetComponent<Castle>();
        copy.GetTransform().SetPosition(at);
        copy.Setup(0);
        return copy;
    }
    // The castle's pieces and their health, once its bodies have started.
    static float Health(const Castle& castle) {
        // With no pieces under the castle the sum stays 0, which the boss case rejects for the
        // ordinary castles.
        float health = 0;
        for (const DestructionPiece* p : castle.Owner().GetComponentsInChildren<DestructionPiece>())
            health += p->Health();
        return health;
    }
};

}  // namespace

TEST_F(CastleTemplatesWorld, ThePlayersCastlesGrowInSeatsFromASquadsWorth) {
    const CastleCollection& player = Collection("player");
    ASSERT_GE(player.CastlesCount(), 5);
    size_t before = 0;
    for (int i = 0; i < player.CastlesCount(); ++i) {
        // Castle i stands at x = 100 * i, so the third is at 200 and the copies are kept apart in
        // the shared scene.
        Castle& castle = Raise(*player.GetCastlePrefab(i), {float(i) * 100, 0, 0});
        const size_t seats = castle.SpawnPoints().size();
        // The first castle needs at least 10 seats, each later one at least as many as the one
        // before. Counts of 10, 12 and 12 are held against 10, 10 and 12 and pass, since standing
        // still is allowed and only shrinking fails.
        EXPECT_GE(seats, i == 0 ? 10u : before) << castle.Owner().Name();
        before = seats;
        for (const CastleSpawnPointInfo& seat : castle.SpawnPoints())
            EXPECT_EQ(seat.prefab.Get(), battle.FindArchetype("playerBowman")->prefab.Get());
    }
}

TEST_F(CastleTemplatesWorld, EveryLevelKindHasEnemyCastlesAndBossesOutweighTheRest) {
    // These are lower limits, so adding castles to the content leaves the case valid.
    EXPECT_GE(Collection("Default").CastlesCount(), 6);
    EXPECT_GE(Collection("Boss").CastlesCount(), 3);
    EXPECT_GE(Collection("Gold").CastlesCount(), 1);
    EXPECT_GE(Collection("Draka").CastlesCount(), 1);

    // Pointers are kept because health is read in a second pass, after the frames have run for
    // both groups.
    std::vector<Castle*> defaults, bosses;
    // The position isn't reset between the two lists, so the bosses continue the row: after 6
    // ordinary castles the first boss stands at x = 600.
    float x = 0;
    for (auto [name, list] : {std::pair{"Default", &defaults}, std::pair{"Boss", &bosses}})
        for (int i = 0; i < Collection(name).CastlesCount(); ++i, x += 100)
            list->push_back(&Raise(*Collection(name).GetCastlePrefab(i), {x, 0, 0}));
    Frames(2);  // the bodies start and take their pieces
    // The strongest ordinary castle sets the bar. If the ordinary ones had 300, 500 and 400
    // health, a boss with 500 would fail, because the comparison is strict.
    float strongestDefault = 0;
    for (Castle* c : defaults) {
        EXPECT_GT(Health(*c), 0) << c->Owner().Name();
        EXPECT_FALSE(c->SpawnPoints().empty()) << c->Owner().Name();
        strongestDefault = std::max(strongestDefault, Health(*c));
    }
    for (Castle* boss : bosses) {
        EXPECT_GT(Health(*boss), strongestDefault) << boss->Owner().Name();
        EXPECT_FALSE(boss->SpawnPoints().empty()) << boss->Owner().Name();
    }
}

TEST_F(CastleTemplatesWorld, CastlesStandOnTheirBoundsAndShareTheirMeshes) {
    // Raised at y = 2, not 0, so that a box computed without regard to the castle's position would
    // fail the check of its foot.
    Castle& castle = Raise(*Collection("Default").GetCastlePrefab(0), {5, 2, 0});
    world.RunFrames(1);
    castle.SetupBounds();
    const engine::Bounds& box = castle.CastleBounds();
    EXPECT_NEAR(box.Min().y, 2, 0.01f) << "the foot is the castle's origin";
    EXPECT_GT(box.Size().x, 4);
    // Alike pieces draw with one mesh: far fewer meshes than pieces.
    std::vector<const engine::Mesh*> meshes;
    // This counts mesh filters, so it covers what is drawn under the castle, whether or not it is
    // a destruction piece.
    int pieces = 0;
    for (auto* filter : castle.Owner().GetComponentsInChildren<engine::MeshFilter>()) {
        ++pieces;
        // Meshes are told apart by address, so two equal meshes built separately count as two.
        // Sixty pieces drawing with 4 shared meshes leave 4 entries; without sharing there would
        // be 60.
        if (std::find(meshes.begin(), meshes.end(), filter->SharedMesh().get()) == meshes.end())
            meshes.push_back(filter->SharedMesh().get());
    }
    // The lower limit gives the next check its meaning: a castle of ten pieces would stay within
    // 10 meshes without sharing any.
    EXPECT_GT(pieces, 40);
    EXPECT_LE(meshes.size(), 10u);
}

TEST_F(CastleTemplatesWorld, TheGroundStripStartsAtItsOffsetAndTakesCastlesOnItsGrass) {
    const GroundDesc& desc = content.Document<GroundDesc>();
    GroundTemplates templates(world, desc, surfaces.Find("ground"));
    Ground& ground = templates.AddGround(world);
    ground.BuildGround(0, 7);
    // Asserted before front() is called, which needs a list that isn't empty.
    ASSERT_EQ(ground.Segments().size(), size_t(Ground::FLAT_SEGMENTS)) << "no rise at height 0";
    const GroundSegment& first = *ground.Segments().front();
    EXPECT_NEAR(first.WorldBounds().Min().x, desc.offset.x, 1e-4f);
    EXPECT_TRUE(first.CanCastleBePlaced());
    // The rising piece is asked through its template, since the strip built above has only the
    // flat segments.
    EXPECT_FALSE(templates.Up().CanCastleBePlaced());
    // The level's ranges: the player's from -60 to 0, the enemy's from 30 to 170.
    Castle& castle = Raise(*Collection("player").GetCastlePrefab(0));
    // The same castle is placed twice, so the height checked at the end is the one the second call
    // left.
    EXPECT_NE(ground.PlaceCastle(castle, -60, 0, 3), nullptr);
    EXPECT_NE(ground.PlaceCastle(castle, 150, 170, 3), nullptr);
    EXPECT_NEAR(castle.GetTransform().Position().y, desc.offset.y, 1e-4f) << "on the grass";
}

namespace {

// A copy of the shipped content folder whose files the cases edit as JSON.
class CastleContentCopy : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    void SetUp() override {
        for (auto& entry : std::filesystem::directory_iterator(CASTLE_SHIPPED))
            std::filesystem::copy(entry.path(), folder / entry.path().filename().string());
    }
    static nlohmann::json Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // The edit starts from the shipped file, not from the one in the temporary folder, so edits
    // can't pile up. Whatever the callback leaves alone keeps its valid value, and the copy is
    // replaced as a whole.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json json = Read(CASTLE_SHIPPED / file);
        edit(json);
        testing_support::WriteFile(folder / file, json.dump(2));
    }
    // A load that succeeds gives an empty list, which doesn't match the one expected message, so a
    // rule that goes unnoticed fails the case. Exceptions of other types aren't caught and fail
    // the test themselves.
    std::vector<std::string> LoadErrors() {
        std::vector<std::string> errors;
        try {
            GameContent::Load(folder.Path());
        } catch (const engine::ContentLoadError& e) {
            for (const engine::ContentError& error : e.Errors()) errors.push_back(error.Message());
        }
        return errors;
    }
};

}  // namespace

// Each edit breaks one rule of the castle content; the load names the file, the
// field's path and what was wrong.
TEST_F(CastleContentCopy, BrokenCastlesCollectionsAndGroundNameTheFieldAndWhatWasExpected) {
    // The names in the expected message are taken from the shipped file, so a new castle needs no
    // change here. The JSON library walks an object in key order, so "b" and "a" come out as "a,
    // b".
    std::string castleNames;
    const nlohmann::json shipped = Read(CASTLE_SHIPPED / CASTLES_FILE);
    for (auto& [name, castle] : shipped.items())
        castleNames += (castleNames.empty() ? "" : ", ") + name;
    // The return type must be written out: a deduced one would return a copy, and the edits would
    // never reach the document.
    auto block = [](nlohmann::json& j) -> nlohmann::json& {
        return j["playerFort"]["modules"][0]["blocks"][0];
    };
    const std::string at = "castles.json: $.playerFort.modules[0]";
    struct Case {
        std::string file;
        std::function<void(nlohmann::json&)> edit;
        std::string error;
    };
    // The lambdas hold block by reference, so the rows are only good inside this function. The
    // name pushed onto the player's collection is expected at index 5, which holds while the
    // shipped list has exactly five castles.
    const std::vector<Case> table = {
        {CASTLES_FILE, [&](auto& j) { block(j)["material"] = "marble"; },
         at + ".blocks[0].material: unknown name \"marble\"; expected one of the names in "
              "destruction.json: stone, wood"},
        {CASTLES_FILE,
         [&](auto& j) { j["playerFort"]["modules"][0]["zones"][0]["archetype"] = "knight"; },
         at + ".zones[0].archetype: unknown name \"knight\"; expected one of the names in "
              "archetypes.json: enemyBowman, playerBowman"},
        {CASTLES_FILE, [&](auto& j) { block(j)["kind"] = "keep"; },
         at + ".blocks[0].kind: expected one of \"wall\", \"tower\", found \"keep\""},
        {CASTLES_FILE,
         [&](auto& j) {
             // Only the middle number is out of range, so the path goes down to the element,
             // pieces[1].
             block(j)["pieces"] = {6, 0, 2};
         },
         at + ".blocks[0].pieces[1]: expected a whole number from 1 to 40, found 0"},
        {CASTLES_FILE,
         [&](auto& j) {
             // Here the length is wrong and no single element is to blame, so the path stops at
             // the field.
             block(j)["pieces"] = {6, 4};
         },
         at + ".blocks[0].pieces: expected [columns, rows, depth], found an array"},
        {CASTLES_FILE,
         [&](auto& j) {
             // Unlike a bad piece count, a bad size is reported for the whole field, without an
             // index.
             block(j)["pieceSize"] = {1.2, 0, 1};
         },
         at + ".blocks[0].pieceSize: expected every size from 0.1 to 50"},
        {CASTLES_FILE, [&](auto& j) { block(j)["roof"] = "blue"; },
         at + ".blocks[0].roof: expected a colour \"#RRGGBB\", found \"blue\""},
        {CASTLES_FILE, [&](auto& j) { block(j)["colour"] = "#FFFFFF"; },
         at + ".blocks[0].colour: unknown field; expected one of kind, position, pieces, "
              "pieceSize, material, stone, trim, roof, flag"},
        {CASTLES_FILE, [&](auto& j) { j["playerFort"]["modules"][0].erase("blocks"); },
         at + ": a module needs blocks or a balloon to stand on"},
        {CASTLES_FILE, [&](auto& j) { j["playerFort"]["modules"] = nlohmann::json::array(); },
         "castles.json: $.playerFort.modules: a castle needs at least one module"},
        {COLLECTIONS_FILE, [&](auto& j) { j["player"]["castles"].push_back("playerPalace"); },
         "collections.json: $.player.castles[5]: unknown name \"playerPalace\"; expected one of "
         "the names in castles.json: " +
             castleNames},
        {COLLECTIONS_FILE, [&](auto& j) { j["Boss"]["castles"] = nlohmann::json::array(); },
         "collections.json: $.Boss.castles: a collection needs at least one castle"},
        {GROUND_FILE, [&](auto& j) { j["flat"]["canCastleBePlaced"] = false; },
         "ground.json: $.flat: the flat piece must take castles (canCastleBePlaced: true)"},
        {GROUND_FILE,
         [&](auto& j) {
             j["up"]["size"] = {4, 3, 0};
         },
         "ground.json: $.up.size: expected every size from 0.5 to 100"},
        {GROUND_FILE, [&](auto& j) { j.erase("offset"); },
         "ground.json: $.offset: missing required field; expected an array of 3 numbers [x, y, z]"},
    };
    for (const Case& c : table) {
        Edit(c.file, c.edit);
        EXPECT_EQ(LoadErrors(), std::vector<std::string>{c.error}) << c.error;
        // The file is restored before the next row, otherwise its error would turn up there too.
        // The overwrite option is needed because the edited file is still in place, and copy_file
        // fails on an existing target by default.
        std::filesystem::copy_file(CASTLE_SHIPPED / c.file, folder / c.file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
