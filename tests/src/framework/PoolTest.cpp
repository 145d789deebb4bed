/*
 * Checks that Spawner hands out copies of a template from a pool and uses returned copies again
 * before making new ones. A pool is made by the first spawn and is found by the template's
 * instance id, which timed copies also carry so that they can return themselves. A copy that is
 * out stands in the pool's outside list and is active; a returned one is inactive, sits in the
 * inside list and hangs under the pool's object. The tests step a headless world by hand, so
 * timers and scene loads run without real waiting.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/PoolObjects.h"
#include "framework/Spawner.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using namespace Vantrel;
using testing_support::HeadlessWorld;

namespace {

// The smallest component that can serve as a template, for spawning by component instead of by
// scene object.
class Debris final : public Cloneable<Debris> {};

class Pools : public HeadlessWorld {
protected:
    SceneObject* arrow = nullptr;
    void SetUp() override {
        // Scene 1 builds nothing, so any object found after loading it has outlived the load or
        // was made later.
        world.RegisterScene(1, "Battle", [](Scene&) {});
        arrow = &world.CreateTemplate("Arrow");
    }
    SceneObject* Spawn() { return Spawner::SpawnPrefab(*arrow); }
};

}  // namespace

TEST_F(Pools, FirstSpawnBuildsANamedPoolUnderTheSpawnerWithOneCopyAndHandsItOut) {
    SceneObject* copy = Spawn();
    ASSERT_NE(copy, nullptr);
    Transform& spawnerObject = Spawner::Instance().GetTransform();
    EXPECT_EQ(spawnerObject.Owner().Name(), "Spawner");
    Transform* pool = spawnerObject.Find("Pool_Arrow");
    ASSERT_NE(pool, nullptr);
    ObjectsPool* objects = pool->Owner().GetComponent<ObjectsPool>();
    ASSERT_NE(objects, nullptr);
    // The new copy has already moved to the outside list, so it must not be left in the inside
    // list as well, or the next spawn could hand it out twice.
    EXPECT_TRUE(objects->InsidePool().empty());
    ASSERT_EQ(objects->OutsidePool().size(), 1u);
    EXPECT_EQ(objects->OutsidePool()[0].Raw(), copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The lookup by template must reach the same component as the walk through the hierarchy.
    EXPECT_EQ(&Spawner::GetPool(*arrow), objects);
}

// The inside list works as a stack: b went in last and comes out first. The total stays at 2,
// which shows that neither of the later spawns built a third copy.
TEST_F(Pools, ReusesTheCopyReturnedLastFirst) {
    SceneObject* a = Spawn();
    SceneObject* b = Spawn();
    EXPECT_NE(a, b);
    Spawner::ReturnObject(*arrow, *a);
    Spawner::ReturnObject(*arrow, *b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Spawn(), b);
    EXPECT_EQ(Spawn(), a);
    EXPECT_EQ(Spawner::GetPool(*arrow).InsidePool().size() +
                  Spawner::GetPool(*arrow).OutsidePool().size(),
              2u);
}

TEST_F(Pools, SpawnWithAParentPlacesTheCopyAtItsWorldPoseAsItsChild) {
    SceneObject& bow = Make("bow");
    bow.GetTransform().SetPosition(Vector3(3, 4, 5));
    bow.GetTransform().SetRotation(math::Euler(0, 90, 0));
    // Only a parent is given, so the copy takes its position and rotation from that parent.
    SceneObject* copy = Spawner::SpawnPrefab(*arrow, &bow.GetTransform());
    ASSERT_NE(copy, nullptr);
    Transform& t = copy->GetTransform();
    EXPECT_EQ(t.Parent(), &bow.GetTransform());
    EXPECT_NEAR(glm::length(t.Position() - Vector3(3, 4, 5)), 0, 1e-5f);
    EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0, 90, 0)), 0, 0.01f);

    SceneObject* loose = Spawner::SpawnPrefab(*arrow, Vector3(1, 2, 3), math::Euler(0, 0, 45));
    // With no parent given, the copy stands at the scene root and not under its pool's object.
    EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::length(loose->GetTransform().Position() - Vector3(1, 2, 3)), 0, 1e-5f);
}

TEST_F(Pools, ReturningTheSameCopyTwiceChangesNothing) {
    SceneObject* a = Spawn();
    Spawner::ReturnObject(*arrow, *a);
    ObjectsPool& pool = Spawner::GetPool(*arrow);
    auto inside = pool.InsidePool().size();
    a->SetActive(true);  // someone switched it on again; it is still not out
    // The second return leaves the lists and the active flag as they are, so the copy switched on
    // by hand stays on.
    Spawner::ReturnObject(*arrow, *a);
    EXPECT_EQ(pool.InsidePool().size(), inside);
    EXPECT_TRUE(pool.OutsidePool().empty());
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(Pools, TimedPoolObjectReturnsItselfAfterItsScaledSecondsOnEveryUse) {
    // Added to the template, so every copy is made with the component and its three seconds.
    arrow->AddComponent<SimplePoolObject>().timeToReturn = 3;
    Time::SetTimeScale(0.5f);  // slow motion slows the timer too
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        SceneObject* copy = Spawn();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->GetComponent<SimplePoolObject>()->PrefabId(), 0);
        // Three scaled seconds at half speed take six unscaled ones: the copy is still out at 5.9
        // and back by 6.1. Repeating this shows that the timer starts afresh on each use.
        Seconds(5.9);
        EXPECT_TRUE(copy->ActiveSelf());
        Seconds(0.2);
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), &Spawner::GetPool(*arrow).GetTransform());
    }
    // One copy served all three rounds.
    EXPECT_EQ(Spawner::GetPool(*arrow).InsidePool().size(), 1u);
}

// An object that no pool made has nowhere to return to, so when its time is up it is only switched
// off, and the log names it.
TEST_F(Pools, TimedObjectNotMadeByTheSpawnerSwitchesItselfOffWithAnError) {
    LogCapture log;
    SceneObject& stray = Make("Stray");
    stray.SetActive(false);  // authored before it wakes, as a scene would
    stray.AddComponent<SimplePoolObject>().timeToReturn = 0.5f;
    stray.SetActive(true);
    Seconds(0.6);
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefab was created not from pool : Stray"));
}

TEST_F(Pools, EffectCopyReturnsWhenItsParticlesStop) {
    arrow->AddComponent<VfxPoolObject>();
    SceneObject* copy = Spawn();
    // The callback is called directly, so no particle system has to run in the headless world.
    copy->GetComponent<VfxPoolObject>()->OnParticleSystemStopped();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(Spawner::GetPool(*arrow).InsidePool().size(), 1u);

    LogCapture log;
    SceneObject& stray = Make("Sparks");
    stray.AddComponent<VfxPoolObject>().OnParticleSystemStopped();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No pool was created for : Sparks"));
    // Unlike the timed component, this one leaves an object without a pool switched on.
    EXPECT_TRUE(stray.ActiveSelf());
}

// Returning by an id that has no pool must not half-finish: the object is neither switched off nor
// moved under another parent.
TEST_F(Pools, ReturnToAnUnknownPoolLogsAndLeavesTheObjectInPlace) {
    LogCapture log;
    SceneObject& rock = Make("Rock");
    Spawner::ReturnObject(12345, rock);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No pool was created for : Rock"));
    EXPECT_TRUE(rock.ActiveSelf());
    EXPECT_EQ(rock.GetTransform().Parent(), nullptr);
}

TEST_F(Pools, ClearTakesBackEveryCopyOfEveryPoolAndKeepsThePools) {
    SceneObject& otherTemplate = world.CreateTemplate("Barrel");
    // None of these copies is returned by hand, so Clear has to find them through the outside
    // lists of both pools.
    std::set<SceneObject*> out{Spawn(), Spawn(), Spawner::SpawnPrefab(otherTemplate)};
    Spawner::Clear();
    for (SceneObject* o : out) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(Spawner::Instance().ObjectPoolsById().size(), 2u);
    EXPECT_EQ(Spawner::GetPool(*arrow).InsidePool().size(), 2u);
    EXPECT_TRUE(Spawner::GetPool(otherTemplate).OutsidePool().empty());
}

TEST_F(Pools, SpawnerAndItsPoolsSurviveASceneLoad) {
    SceneObject* copy = Spawn();
    Spawner::ReturnObject(*arrow, *copy);
    Spawner* spawner = &Spawner::Instance();
    world.LoadScene(1);
    Frames(1);
    // The same spawner and the same copy come back, so the pools do not belong to the scene that
    // was unloaded.
    EXPECT_EQ(&Spawner::Instance(), spawner);
    EXPECT_EQ(Spawn(), copy);
}

TEST_F(Pools, CopiesDestroyedWithTheirSceneAreNotHandedOutAgain) {
    SceneObject* copy = Spawn();
    // The raw pointer dangles once the scene is gone, so only this Ref may be asked whether the
    // copy still lives.
    Ref<SceneObject> copyRef(copy);
    copy->GetTransform().SetParent(&Make("castle").GetTransform());  // placed in the battle scene
    world.LoadScene(1);
    Frames(1);
    EXPECT_FALSE(copyRef);
    Spawner::Clear();  // must not touch the freed copy
    // The result is not compared with the old pointer, since a new object may be given the freed
    // address.
    SceneObject* fresh = Spawn();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
}

TEST_F(Pools, ComponentTemplatesAreHandedOutAsTheMatchingComponentOfTheCopy) {
    Debris& debris = arrow->AddComponent<Debris>();
    arrow->AddComponent<SimplePoolObject>();
    Debris* copy = Spawner::SpawnPrefab(debris, Vector3(0, 7, 0), math::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &debris);
    EXPECT_NEAR(copy->GetTransform().Position().y, 7, 1e-5f);
    // The pool's id is that of the component used as template, not that of the scene object it
    // sits on.
    EXPECT_EQ(copy->Owner().GetComponent<SimplePoolObject>()->PrefabId(), debris.GetInstanceID());
    // The timer returns the copy's scene object; the pool knows it by its component.
    Seconds(3.1);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_EQ(Spawner::GetPool(debris).InsidePool().size(), 1u);
}

// GetPool never makes a pool; only a spawn does. Code that asks for one before the first spawn
// gets an exception, whereas returning to an unknown pool only logs an error.
TEST_F(Pools, GetPoolOfATemplateNeverSpawnedFails) {
    EXPECT_THROW(Spawner::GetPool(*arrow), std::out_of_range);
}
