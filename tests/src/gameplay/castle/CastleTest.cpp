/*
 * Checks castles built in code from modules, stack zones and box pieces: the seats a zone offers,
 * the lists Setup gathers, the layer switch that lets arrows through, the framing box and the
 * choice of a castle from a collection. Setup walks the castle's direct child modules and collects
 * spawn points from the zones below them; the layer switch then works on those modules. The
 * framing box is worked out by SetupBounds, which has to be called again after a move. Expected
 * positions are derived by hand from the transforms.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/castle/CastleCollection.h"
#include "src/gameplay/castle/CastleScene.h"
#include "support/HeadlessWorld.h"

using namespace castle_testing;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    // The text names the seat or corner that failed, since the line reported is the one in this
    // helper.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CastleTest : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    // A radius of 1 lets a zone's scale be read directly as seats: 3 by 2 gives six. Zones refer
    // to this one asset, so changing its radius in a test changes the count of zones already made.
    UnitArchetype& archetype = MakeArchetype(world, 1);

    Castle& MakeCastle(const std::string& name, const Vector3& position = {}) {
        SceneObject& o = Make(name);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<Castle>();
    }
};

struct GridCase {
    Vector3 scale;
    float radius;
    int seats;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << "scale (" << c.scale.x << ", " << c.scale.y << ", " << c.scale.z << ") radius "
        << c.radius;
}

// Combines the castle fixture with a parameter source, so each grid case runs as a test with a
// fixture of its own.
class StackZoneSeats : public CastleTest, public testing::WithParamInterface<GridCase> {};

}  // namespace

TEST_P(StackZoneSeats, CountsWholeSpacingsAlongXAndZAndNeverLessThanOne) {
    const GridCase& c = GetParam();
    // Each side is the scale divided by the radius, cut to a whole number and raised to at least
    // 1: 2.9 gives 2 and 1.2 gives 1, so that case has 2 seats.
    archetype.radius = c.radius;
    CastleStackZone& zone = Zone(world, Make("Module"), {}, c.scale, archetype);
    EXPECT_EQ(zone.GetUnitsCount(), c.seats);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, StackZoneSeats,
    testing::Values(GridCase{{3, 1, 2}, 1, 6},        // 3 x 2
                    GridCase{{2.9f, 7, 1.2f}, 1, 2},  // truncated; y is not a side
                    GridCase{{3, 1, 2}, 0.5f, 24},    // 6 x 4
                    GridCase{{0.5f, 1, 0.5f}, 1, 1},  // smaller than the spacing
                    GridCase{{3, 1, 0.2f}, 1, 3}));   // one row

TEST_F(CastleTest, SeatsRunAlongXFromTheCornerInTheZonesPlaceTurnAndOwnScale) {
    // The module is scaled and turned: the zone takes its world position and
    // rotation from it, but only its own scale stretches the grid.
    SceneObject& module = Make("Module");
    module.GetTransform().SetPosition(Vector3(10, 5, 0));
    module.GetTransform().SetRotation(
        math::AngleAxis(90, math::UP));  // local x to world -z, z to x
    module.GetTransform().SetLocalScale(Vector3(2));
    CastleStackZone& zone = Zone(world, module, Vector3(1, 0, 0), Vector3(3, 1, 2), archetype);
    // Local (1, 0, 0) is doubled by the module's scale and turned to (0, 0, -2), which is added to
    // (10, 5, 0).
    ExpectNear(zone.GetTransform().Position(), Vector3(10, 5, -2), "zone");

    ASSERT_EQ(zone.GetUnitsCount(), 6);
    // Seat i is at local (-0.5 + column/3 + 1/6, 0, -0.5 + row/2 + 1/4), times (3, 1, 2):
    // seat 4 (column 1, row 1) at (0, 0, 0.25) before scaling.
    const std::vector<Vector3> seats = {{9.5f, 5, -1},  {9.5f, 5, -2},  {9.5f, 5, -3},
                                        {10.5f, 5, -1}, {10.5f, 5, -2}, {10.5f, 5, -3}};
    // Seat 0 is at (-1/3, 0, -1/4) locally, (-1, 0, -0.5) after the zone's scale and (-0.5, 0, 1)
    // after the turn, so it stands at (9.5, 5, -1). Had the module's scale of 2 applied as well,
    // the seats would be twice as far apart.
    for (int i = 0; i < 6; ++i)
        ExpectNear(zone.GetUnitPlace(i), seats[size_t(i)], "seat " + std::to_string(i));
}

TEST_F(CastleTest, AZoneWithoutASpacingHasNoSeats) {
    CastleStackZone& zone = Zone(world, Make("Module"), {}, Vector3(3, 1, 2), archetype);
    // A side cannot be divided by a zero radius, and the minimum of one seat does not apply here:
    // the count is 0. A zone with no archetype likewise has no seats, and no unit to offer.
    archetype.radius = 0;
    EXPECT_EQ(zone.GetUnitsCount(), 0);
    zone.archetype = nullptr;
    EXPECT_EQ(zone.GetUnitsCount(), 0);
    EXPECT_EQ(zone.UnitPrefab(), nullptr);
}

TEST_F(CastleTest, SetupListsTheSeatsModuleByModuleInChildOrderAndZonesDepthFirst) {
    Castle& castle = MakeCastle("Keep");
    SceneObject& root = castle.Owner();
    // Not a module: its zone seats nobody.
    Zone(world, Child(world, root, "Gate", {}), {}, Vector3(4, 1, 4), archetype);
    CastleModule& wall = Module(world, root, "Wall", Vector3(-5, 0, 0), true);
    CastleStackZone& wallZone = Zone(world, wall.Owner(), {}, Vector3(2, 1, 1), archetype);
    // Switched off before Setup, which has to turn the module on again and still collect its two
    // seats.
    wall.Owner().SetActive(false);
    CastleModule& tower = Module(world, root, "Tower", Vector3(5, 0, 0));
    SceneObject& floor = Child(world, tower.Owner(), "Floor", {});
    CastleStackZone& floorZone = Zone(world, floor, {}, Vector3(1, 1, 1), archetype);
    CastleStackZone& topZone =
        Zone(world, floorZone.Owner(), Vector3(0, 3, 0), Vector3(3, 1, 1), archetype);
    // An inactive zone adds nothing; its 2 x 2 grid would otherwise put four more seats into the
    // tower's part of the list.
    Zone(world, tower.Owner(), {}, Vector3(2, 1, 2), archetype).Owner().SetActive(false);
    // A module below a module is not one of the castle's; its zone is the tower's.
    CastleModule& turret = Module(world, tower.Owner(), "Turret", Vector3(0, 6, 0));
    CastleStackZone& turretZone = Zone(world, turret.Owner(), {}, Vector3(1, 1, 1), archetype);

    castle.Setup(3);

    EXPECT_TRUE(wall.Owner().ActiveSelf());
    ASSERT_EQ(castle.Modules().size(), 2u);
    EXPECT_EQ(castle.Modules()[0].Get(), &wall);
    EXPECT_EQ(castle.Modules()[1].Get(), &tower);
    struct Seat {
        CastleStackZone* zone;
        int index;
        CastleModule* module;
    };
    // Order matters as well as membership: the wall was made before the tower, and a zone comes
    // before the ones nested in it. That is 2 + 1 + 3 + 1 = 7 seats.
    const std::vector<Seat> expected = {{&wallZone, 0, &wall},   {&wallZone, 1, &wall},
                                        {&floorZone, 0, &tower}, {&topZone, 0, &tower},
                                        {&topZone, 1, &tower},   {&topZone, 2, &tower},
                                        {&turretZone, 0, &tower}};
    const auto& seats = castle.SpawnPoints();
    ASSERT_EQ(seats.size(), expected.size());
    for (size_t k = 0; k < seats.size(); ++k) {
        const Seat& e = expected[k];
        EXPECT_EQ(seats[k].position, e.zone->GetUnitPlace(e.index)) << k;
        EXPECT_EQ(seats[k].prefab.Get(), archetype.prefab.Get()) << k;
        // A seat is tied to its module's transform and not to its zone's, so the turret's seat
        // still names the tower.
        EXPECT_EQ(seats[k].transform.Get(), &e.module->GetTransform()) << k;
        EXPECT_EQ(seats[k].dynamic, e.module == &wall) << k;
    }

    // A second set-up starts both lists afresh.
    castle.Setup(3);
    EXPECT_EQ(castle.Modules().size(), 2u);
    EXPECT_EQ(castle.SpawnPoints().size(), expected.size());
}

TEST_F(CastleTest, ACopiedCastleSeatsOnItsOwnModules) {
    Castle& prefab = BuildTowerCastle(world, "Keep", archetype, TowerShape{2, 2, 3, 2});
    Castle& castle = world.Instantiate(prefab, Vector3(100, 0, 0), math::Identity());
    castle.Setup(0);
    // Two towers with a 2 x 2 zone each.
    ASSERT_EQ(castle.SpawnPoints().size(), 8u);
    for (const CastleSpawnPointInfo& seat : castle.SpawnPoints()) {
        ASSERT_TRUE(seat.transform);
        // Setup on the copy must use the copy's modules; seats tied to the template's modules
        // would fail here.
        EXPECT_TRUE(seat.transform->IsChildOf(castle.GetTransform()));
        // The towers stand at x = 99 and 101 with seats half a unit to either side, so seats lie
        // between 98.5 and 101.5; their height is the 3 rows of pieces.
        EXPECT_NEAR(seat.position.x, 100, 2);
        EXPECT_FLOAT_EQ(seat.position.y, 3);
    }
    EXPECT_TRUE(prefab.SpawnPoints().empty());
}

namespace {

// A castle of two modules of pieces beside a piece that belongs to no module.
class CastleLayers : public CastleTest {
protected:
    Castle* castle = nullptr;
    CastleModule* wall = nullptr;
    CastleModule* tower = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* hidden = nullptr;

    void SetUp() override {
        castle = &MakeCastle("Keep");
        SceneObject& root = castle->Owner();
        wall = &Module(world, root, "Wall", Vector3(0, 0, 0));
        Piece(world, wall->Owner(), Vector3(0, 0.5f, 0));
        // Puts a piece one level further down, so a switch that reached only a module's direct
        // children would miss it.
        SceneObject& course = Child(world, wall->Owner(), "Course", Vector3(0, 1, 0));
        Piece(world, course, Vector3(0, 0.5f, 0));
        hidden = &Piece(world, wall->Owner(), Vector3(0, 3, 0)).Owner();
        // Inactive before Setup and before the first layer switch, which therefore leaves it out.
        hidden->SetActive(false);
        tower = &Module(world, root, "Tower", Vector3(0, 0, 5));
        Piece(world, tower->Owner(), Vector3(0, 0.5f, 0));
        // Hangs directly under the castle's root, outside both modules, so its layer must not
        // change.
        gate = &Piece(world, root, Vector3(0, 0.5f, -5)).Owner();
        castle->Setup(0);
    }

    std::vector<SceneObject*> ModuleObjects(const CastleModule& module) const {
        std::vector<SceneObject*> objects;
        // Asking for transforms lists a module's active objects whatever other components they
        // carry. Inactive ones are left out, which is why the hidden piece does not trip the layer
        // checks.
        for (Transform* t : module.Owner().GetComponentsInChildren<Transform>())
            objects.push_back(&t->Owner());
        return objects;
    }
    void ExpectLayer(const CastleModule& module, int layer) const {
        for (SceneObject* o : ModuleObjects(module))
            EXPECT_EQ(o->Layer(), layer) << o->Name() << " of " << module.Owner().Name();
    }
    // An arrow's ray along +x through the wall's foot.
    bool ArrowRayHitsTheWall() const {
        // The ray runs 10 units from x = -5 at height 0.5, so it meets the wall's lowest piece at
        // x = -0.5; the tower and the gate stand 5 units to either side of its path.
        return Physics::Raycast(Vector3(-5, 0.5f, 0), Vector3(1, 0, 0), 10, ARROW_HIT_MASK);
    }
};

}  // namespace

TEST_F(CastleLayers, DuringItsTurnTheCastleIsOnTheLayerArrowsPassAndAfterOnTheDefault) {
    // Hitting the wall first proves that the later miss comes from the layer and not from a badly
    // placed ray.
    ASSERT_TRUE(ArrowRayHitsTheWall());

    castle->DisableArrowCollision(true);
    ExpectLayer(*wall, Castle::IGNORE_RAYCAST_LAYER);
    ExpectLayer(*tower, Castle::IGNORE_RAYCAST_LAYER);
    EXPECT_FALSE(ArrowRayHitsTheWall());
    // Only the modules switch, and only what was active the first time.
    EXPECT_EQ(castle->Owner().Layer(), Castle::DEFAULT_LAYER);
    EXPECT_EQ(gate->Layer(), Castle::DEFAULT_LAYER);
    hidden->SetActive(true);
    EXPECT_EQ(hidden->Layer(), Castle::DEFAULT_LAYER);

    castle->DisableArrowCollision(false);
    ExpectLayer(*wall, Castle::DEFAULT_LAYER);
    ExpectLayer(*tower, Castle::DEFAULT_LAYER);
    EXPECT_TRUE(ArrowRayHitsTheWall());
}

// A balloon module leaves its castle through the holder it finds above itself.
TEST_F(CastleLayers, AModuleFindsItsCastleAboveItAndLeavesIt) {
    SceneObject& piece = *ModuleObjects(*tower).back();
    // The search climbs from a piece through its module to the castle, so a part deep in a module
    // can reach the holder through the interface alone.
    IModuleHolder* holder = piece.GetComponentInParent<IModuleHolder>();
    ASSERT_EQ(holder, static_cast<IModuleHolder*>(castle));
    holder->RemoveModule(tower->Owner());
    ASSERT_EQ(castle->Modules().size(), 1u);
    EXPECT_EQ(castle->Modules()[0].Get(), wall);
    holder->RemoveModule(piece);  // not a module: nothing changes
    EXPECT_EQ(castle->Modules().size(), 1u);
}

TEST_F(CastleLayers, SkipsRemovedModulesAndDestroyedPieces) {
    // Removed before the first switch, so the tower's objects are not given the other layer.
    castle->RemoveModule(*tower);
    ASSERT_EQ(castle->Modules().size(), 1u);
    castle->DisableArrowCollision(true);
    ExpectLayer(*tower, Castle::DEFAULT_LAYER);

    // Pieces knocked out and a module gone since the first switch.
    world.Destroy(*ModuleObjects(*wall).back());
    // This switch follows the destruction at once and the next one comes a frame later, so the
    // lost piece is met both right after Destroy and once a frame has run.
    castle->DisableArrowCollision(false);
    Frames(1);
    castle->DisableArrowCollision(true);
    ExpectLayer(*wall, Castle::IGNORE_RAYCAST_LAYER);
    world.Destroy(wall->Owner());
    Frames(1);
    castle->DisableArrowCollision(false);
    // The destroyed module keeps its entry in the list as a reference that tests false, so code
    // looping over Modules() has to check each one before using it.
    EXPECT_FALSE(castle->Modules()[0]);
}

TEST_F(CastleTest, BoundsEncloseEveryActiveColliderOfEveryModule) {
    Castle& castle = MakeCastle("Keep", Vector3(10, 0, 0));
    SceneObject& root = castle.Owner();
    CastleModule& keep = Module(world, root, "Keep", {});
    Piece(world, keep.Owner(), Vector3(0, 0.5f, 0));                  // [9.5, 10.5] x [0, 1]
    Piece(world, keep.Owner(), Vector3(90, 0, 0)).SetEnabled(false);  // disabled: left out
    CastleModule& tower = Module(world, root, "Tower", Vector3(5, 0, 0));
    Piece(world, tower.Owner(), Vector3(0, 2, 0), Vector3(1, 4, 1));  // [14.5, 15.5] x [0, 4]
    Piece(world, tower.Owner(), Vector3(-90, 0, 0)).Owner().SetActive(false);  // inactive: left out
    CastleModule& wing = Module(world, root, "Wing", Vector3(-4, 0, 0));
    // The quarter turn about z stands the 2-unit length upright. A box that ignored the rotation
    // would reach from 5 to 7 along x and miss the expected minimum of 5.5.
    wing.GetTransform().SetLocalRotation(math::AngleAxis(90, Vector3(0, 0, 1)));
    Piece(world, wing.Owner(), {}, Vector3(2, 1, 1));  // turned up: [5.5, 6.5] x [-1, 1]
    // Not in a module, still the castle's.
    auto& banner = Child(world, root, "Banner", Vector3(0, 0, 3)).AddComponent<SphereCollider>();
    banner.SetRadius(1);  // z up to 4

    castle.SetupBounds();
    // Different colliders set the limits: the wing gives x 5.5 and y -1, the tower x 15.5 and y 4,
    // and the banner z 4.
    ExpectNear(castle.CastleBounds().Min(), Vector3(5.5f, -1, -0.5f), "min");
    ExpectNear(castle.CastleBounds().Max(), Vector3(15.5f, 4, 4), "max");

    // Read where the pieces are when asked: moving the castle moves its box.
    castle.GetTransform().SetPosition(Vector3(10, 0, 20));
    castle.SetupBounds();
    // The box spans z from -0.5 to 4, so its middle is 1.75, and the move along z adds 20.
    ExpectNear(castle.CastleBounds().center, Vector3(10.5f, 1.5f, 21.75f), "moved");
}

TEST_F(CastleTest, ACastleWithoutCollidersIsFramedAtItsPosition) {
    LogCapture log;
    Castle& castle = MakeCastle("Empty", Vector3(3, 2, 1));
    castle.SetupBounds();
    // The result is a box of zero size at the castle's own position, not at the world origin, and
    // the logged error says which castle it was.
    EXPECT_EQ(castle.CastleBounds(), Bounds(Vector3(3, 2, 1), Vector3(0)));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Castle \"Empty\" has no active collider to frame; its bounds are its position"));
}

TEST_F(CastleTest, CollectionIndexWrapsAroundTheTemplates) {
    auto& collection = world.AddAsset<CastleCollection>("Player Castles");
    // Castles of a single piece are enough, since only the order and names of the templates are
    // compared.
    for (const char* name : {"Hut", "Keep", "Fortress"})
        collection.castlePrefabs.emplace_back(
            &BuildTowerCastle(world, name, archetype, {1, 1, 1, 1}));
    ASSERT_EQ(collection.CastlesCount(), 3);
    // An index is wrapped by the count: 7 leaves a remainder of 1 over 3. In C++ -1 % 3 is -1, so
    // a negative index needs the count added to reach 2, the last template.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Hut"}, {1, "Keep"}, {2, "Fortress"}, {3, "Hut"}, {7, "Keep"}, {-1, "Fortress"}};
    for (auto [index, name] : cases) {
        Castle* castle = collection.GetCastlePrefab(index);
        ASSERT_TRUE(castle) << index;
        EXPECT_EQ(castle->Owner().Name(), name) << index;
    }

    LogCapture log;
    auto& empty = world.AddAsset<CastleCollection>("Boss Castles");
    // A count of zero cannot be used for wrapping, as a remainder by zero is undefined, so an
    // empty collection answers null and logs an error.
    EXPECT_EQ(empty.GetCastlePrefab(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Castle collection \"Boss Castles\" has no castle templates"));
}
