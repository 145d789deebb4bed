/*
 * Covers scene loading, destruction, the clock, assets, world systems and the walk over a subtree.
 * The fixture registers a scene whose builder makes a Counter and then a Peer, and loads it before
 * each test, so each starts with one of both. LoadScene and Destroy do their work at the end of a
 * frame while LoadSceneNow works at once, so the tests step frames between a request and its
 * check. References stand in for objects that may be gone by then.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class Counter : public Cloneable<Counter> {
public:
    int updates = 0;
    int destroyed = 0;
    Ref<Counter> peer;
    bool foundPeerInAwake = false;

protected:
    // Defined after Peer, since the search in its body needs that type.
    void Awake() override;
    void Update() override { ++updates; }
};

class Peer : public Cloneable<Peer> {};

void Counter::Awake() { foundPeerInAwake = FindObjectOfType<Peer>() != nullptr; }

class Scenes : public HeadlessWorld {
protected:
    // Counts the builder's runs: 1 after SetUp, 2 once the scene has been loaded again.
    int builds = 0;
    void SetUp() override {
        world.RegisterScene(1, "Battle", [this](Scene&) {
            ++builds;
            // Made first, so its Awake can find the peer only if awakening waits until the builder
            // has returned.
            CreateObject("counter").AddComponent<Counter>();
            CreateObject("peer").AddComponent<Peer>();  // made after the counter
        });
        world.LoadSceneNow(1);
    }
};

}  // namespace

TEST_F(Scenes, EverythingABuilderMakesExistsBeforeTheFirstAwake) {
    Counter* c = world.FindObjectOfType<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->foundPeerInAwake);
    EXPECT_EQ(world.ActiveScene().Name(), "Battle");
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
}

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndSurvivorsKeepTheirState) {
    SceneObject& keeper = CreateObject("keeper");
    Counter& kept = keeper.AddComponent<Counter>();
    world.DontDestroyOnLoad(keeper);
    // This has to be the scene's own counter and not the survivor's, as the reference is expected
    // to be empty after the load.
    Ref<Counter> old(world.FindObjectOfType<Counter>());
    Frames(2);
    world.LoadScene(1);
    EXPECT_TRUE(old) << "the old scene lives until the frame ends";
    EXPECT_EQ(builds, 1);
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(builds, 2);
    // Two frames before the request and the one at whose end the scene was replaced.
    EXPECT_EQ(kept.updates, 3);
    EXPECT_EQ(keeper.GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 2u) << "the new scene's and the survivor";
    Frames(1);
    EXPECT_EQ(kept.updates, 4);
    // Level time starts again with the load, so just the one frame since then counts.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 1.0 / 60.0, 1e-9);
}

TEST_F(Scenes, UnknownBuildIndexIsAnError) {
    LogCapture capture;
    // The error is logged by the call itself; no frame runs before the check.
    world.LoadScene(7);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Scene with build index 7 is not registered; register it first "
                                 "with World::RegisterScene(7, name, builder)"));
}

TEST_F(Scenes, LoadByNameTakesTheSceneRegisteredUnderIt) {
    world.RegisterScene(4, "Sandbox", [](Scene&) {});
    world.LoadScene("Sandbox");
    Frames(1);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 4);
    LogCapture capture;
    // The trailing space makes this another name, as names are compared without trimming. The
    // request fails and the current scene stays.
    world.LoadScene("Battle ");
    Frames(1);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 4);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Scene \"Battle \" is not registered; register it first with "
                                 "World::RegisterScene(buildIndex, \"Battle \", builder)"));
}

TEST_F(Scenes, DelayedDestroyAndComponentDestroy) {
    SceneObject& o = CreateObject("timed");
    Ref<SceneObject> ref(&o);
    Counter& c = o.AddComponent<Counter>();
    Ref<Counter> cref(&c);
    // Takes away the component alone; its object stays usable and is destroyed separately below.
    world.Destroy(c);
    Frames(1);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref);
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
    // The checks sit on both sides of the delay: still there after 0.45 s, gone after 0.55 s.
    world.Destroy(o, 0.5f);
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Scenes, TransformCannotBeDestroyedAlone) {
    LogCapture capture;
    SceneObject& o = CreateObject("solid");
    world.Destroy(o.GetTransform());
    Frames(1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "A Transform cannot be destroyed"), 1u);
}

TEST_F(Scenes, TimeScaleAndFixedSteps) {
    // Kept as a starting point, so that only the steps of the following second are counted: 1.0 /
    // 0.02 = 50.
    int64_t steps = world.GetTimeState().physicsStepCount;
    Seconds(1.0);
    EXPECT_EQ(world.GetTimeState().physicsStepCount - steps, 50) << "0.02 s fixed step";
    // At half speed one real second adds 0.5 s of game time. Each scaled frame shrinks to 0.5 / 60
    // s, while the unscaled one stays at 1 / 60 s.
    Time::SetTimeScale(0.5f);
    double before = Time::GameTime();
    Seconds(1.0);
    EXPECT_NEAR(Time::GameTime() - before, 0.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.5 / 60.0, 1e-6);
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.5 / 60.0, 1e-4);
}

namespace {
struct Catalogue : Object {
    explicit Catalogue(std::string name) : Object(std::move(name)) {}
};
struct Palette : Object {};

class PauseListener : public Cloneable<PauseListener> {
public:
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};
}  // namespace

TEST_F(Scenes, AssetsOfATypeAreFoundAndOutliveScenes) {
    // Both assets belong to the world and not to a scene, so loading the scene again leaves them.
    // The unnamed Palette shows that the search goes by type: two assets, one match.
    world.AddAsset<Catalogue>("levels");
    world.AddAsset<Palette>();
    world.LoadSceneNow(1);
    auto found = world.FindAssetsOfType<Catalogue>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), "levels");
}

TEST_F(Scenes, PauseAndResumeReachEnabledComponentsOnly) {
    auto& on = CreateObject("on").AddComponent<PauseListener>();
    auto& off = CreateObject("off").AddComponent<PauseListener>();
    off.SetEnabled(false);
    // The hook is called directly, without a frame in between, so the enabled listener sees
    // exactly one true and one false.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(on.seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off.seen.empty());
}

namespace {
struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    int frames = 0;
    void BeginFrame() override { ++frames; }
};
struct EagerSystem : WorldSystem {
    explicit EagerSystem(World& w) : world(w) {}
    World& world;
    void BeginFrame() override {
        // The first call adds a system while the world is in the middle of calling BeginFrame on
        // its systems; the later calls find the one already made.
        for (int i = 0; i < 3; ++i) world.System<LateSystem>();
    }
};
}  // namespace

TEST_F(Scenes, ASystemCreatedInsideAnotherSystemsHookJoinsSafely) {
    world.System<EagerSystem>();
    Frames(2);
    ASSERT_NE(world.FindSystem<LateSystem>(), nullptr);
    // Two frames give 2, so the new system's BeginFrame also ran in the very frame that created
    // it.
    EXPECT_EQ(world.FindSystem<LateSystem>()->frames, 2) << "it runs from the frame it was made in";
}

TEST_F(Scenes, ADelayedDestroyDueExactlyAtAFramesTimeTakesEffectInThatFrame) {
    const float frame = float(1.0 / 60.0);  // the virtual clock's frame, exact in the sums below
    // Moves the start away from time zero: the due time is 4 + 32 = 36 frames, and 31 more frames
    // stop one short of it.
    Frames(4);
    SceneObject& o = CreateObject("timed");
    Ref<SceneObject> ref(&o);
    // Since 32 is a power of two, the product is exact in float and rounding cannot shift the due
    // time.
    world.Destroy(o, 32 * frame);
    Frames(31);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref) << "due at the time of frame 36";
}

TEST_F(Scenes, AssetsAndTemplatesOutliveDestroy) {
    LogCapture capture;
    Catalogue& catalogue = world.AddAsset<Catalogue>("levels");
    SceneObject& tmpl = world.CreateTemplate("archer");
    SceneObject& bow = world.CreateObject("bow", &tmpl.GetTransform());
    Ref<SceneObject> tmplRef(&tmpl), bowRef(&bow);
    Ref<Catalogue> catalogueRef(&catalogue);
    // Five requests follow: at the end of the frame, at once and after a delay. The asset and the
    // bow are refused twice each and the template root once, which gives the counts checked below.
    // The bow shows that a template's children are protected like its root.
    world.Destroy(catalogue);
    world.DestroyImmediate(catalogue);
    world.Destroy(tmpl);
    world.DestroyImmediate(bow);
    world.Destroy(bow, 0.1f);
    // Runs past the 0.1 s delay, so a delayed request that had been accepted would have taken
    // effect by now.
    Seconds(0.2);
    EXPECT_TRUE(catalogueRef && tmplRef && bowRef);
    EXPECT_EQ(world.FindAssetsOfType<Catalogue>().size(), 1u);
    for (const char* name : {"levels", "archer", "bow"})
        EXPECT_EQ(capture.Count(LogLevel::Error, "Cannot destroy '" + std::string(name) +
                                                     "': assets and templates live as long as the world"),
                  name == std::string("levels") || name == std::string("bow") ? 2u : 1u)
            << name;
    // The template is still whole after the refusals, so a copy gets its bow.
    SceneObject& copy = world.Instantiate(tmpl);
    EXPECT_EQ(copy.GetTransform().GetChild(0).Owner().Name(), "bow");
}

TEST_F(Scenes, VisitBelowWalksOneSubtreeDepthFirstSkippingWhatIsOffAndStopsWhenAsked) {
    // panel ─┬─ a ── a1
    //        ├─ off ── hidden
    //        └─ b
    // beside ── c      (another root: never reached from panel)
    SceneObject& panel = Make("panel");
    SceneObject& a = Make("a", &panel.GetTransform());
    Make("a1", &a.GetTransform());
    SceneObject& off = Make("off", &panel.GetTransform());
    Make("hidden", &off.GetTransform());
    Make("b", &panel.GetTransform());
    SceneObject& beside = Make("beside");
    Make("c", &beside.GetTransform());
    // The hidden object stays active itself; it is skipped only because its parent is off.
    off.SetActive(false);

    std::vector<std::string> seen;
    // The callback's result says whether to go on, and VisitBelow returns true when the walk was
    // not cut short.
    EXPECT_TRUE(world.VisitBelow(panel, false, [&](SceneObject& o) {
        seen.push_back(o.Name());
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"panel", "a", "a1", "b"}));

    seen.clear();
    // With true, inactive objects are visited in their usual place, between the subtree of a and
    // b.
    world.VisitBelow(panel, true, [&](SceneObject& o) {
        seen.push_back(o.Name());
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"panel", "a", "a1", "off", "hidden", "b"}));

    seen.clear();
    // Returning false ends the whole walk and not just the branch of a, so b is not reached. The
    // a1 object is in the list because it is noted before the answer is given.
    EXPECT_FALSE(world.VisitBelow(panel, false, [&](SceneObject& o) {
        seen.push_back(o.Name());
        return o.Name() != "a1";
    })) << "stopped at a1";
    EXPECT_EQ(seen, (std::vector<std::string>{"panel", "a", "a1"}));

    seen.clear();
    // The starting object is held to the same test as those below it, so the callback is not
    // called once.
    world.VisitBelow(off, false, [&](SceneObject& o) {
        seen.push_back(o.Name());
        return true;
    });
    EXPECT_TRUE(seen.empty()) << "an inactive root hides its whole tree";
}
