/*
 * Pins down the order and timing of component callbacks. A recording component writes its tag and
 * the callback's name to one journal shared by the whole file, and the tests compare that list
 * after adding, enabling, activating, stepping frames or destroying. The fixture empties the
 * journal before each test, and tests clear it midway where only the later callbacks matter.
 */
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Lives outside the components, so it can still be read after the one that wrote to it is
// destroyed.
std::vector<std::string> journal;

class Recorder : public Cloneable<Recorder> {
public:
    std::string tag = "r";

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class Lifecycle : public HeadlessWorld {
protected:
    void SetUp() override { journal.clear(); }
};

}  // namespace

TEST_F(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    SceneObject& o = Make("a");
    o.AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakenedButNotStartedUntilEnabled) {
    SceneObject& o = Make("a");
    // Switched off before the component is added, so that SetEnabled(false) below comes before
    // Awake could run.
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    r.SetEnabled(false);
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";
    // Activating the object awakens even a disabled component; OnEnable and Start wait until the
    // component is enabled as well.
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    Frames(2);
    EXPECT_EQ(journal.size(), 1u);
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}))
        << "Start runs once only";
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent.GetTransform());
    auto& r = child.AddComponent<Recorder>();
    // After the frame below, parent, child and r dangle, so the later checks go through these
    // references and the saved id.
    Ref<SceneObject> parentRef(&parent), childRef(&child);
    Ref<Recorder> recorderRef(&r);
    InstanceId recorderId = r.GetInstanceID();
    Frames(1);
    journal.clear();
    Destroy(parent);
    EXPECT_TRUE(parentRef && childRef && recorderRef) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Id(), recorderId) << "an empty reference still names what it pointed at";
    // Update and LateUpdate come first because the child still gets the whole frame in which its
    // parent is destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, EnabledThenDeactivatedBeforeItsFirstFrameItDoesNotStart) {
    struct Case {
        const char* what;
        bool startsDisabled;
        bool deactivateParent;
    };
    const Case cases[] = {
        {"added enabled, object deactivated", false, false},
        {"enabled later, object deactivated", true, false},
        {"added enabled, parent deactivated", false, true},
    };
    for (const Case& c : cases) {
        SceneObject& parent = Make("parent");
        SceneObject& o = Make("o", &parent.GetTransform());
        auto& r = o.AddComponent<Recorder>();
        // Toggled before any frame has run, so the component is enabled anew while its Start is
        // still pending.
        if (c.startsDisabled) {
            r.SetEnabled(false);
            r.SetEnabled(true);
        }
        (c.deactivateParent ? parent : o).SetActive(false);
        // Drops what the setup and the deactivation wrote, so the empty check covers just the two
        // frames.
        journal.clear();
        Frames(2);
        EXPECT_TRUE(journal.empty()) << c.what;
        (c.deactivateParent ? parent : o).SetActive(true);
        Frames(1);
        // There is no Awake in this list, as it already ran when the component was added.
        EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}))
            << c.what << ": it starts once it is active again";
        // Removed at once, or this case's Recorder would go on writing to the shared journal
        // during the next case.
        world.DestroyImmediate(parent);
    }
}
