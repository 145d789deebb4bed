// Callbacks that change the hierarchy or destroy things while the world is
// walking it. Most faults here show only as AddressSanitizer reports, so the
// checks after each act walk what is left (finds, later destroys, the world's
// own teardown) to make any dangling pointer count.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Moves its object elsewhere when it is disabled (nullptr: to the root of its scene).
class Leaver : public Cloneable<Leaver> {
public:
    Ref<Transform> destination;

protected:
    void OnDisable() override { GetTransform().SetParent(destination.Get()); }
};

struct LeaveCase {
    const char* what;
    bool toHaven;        // re-parent under a live object, else to the root
    bool byUnload;       // the parent goes with a scene unload, else by Destroy
    bool havenPersists;  // the haven survives scene loads
};

class Lifetime : public HeadlessWorld {};

}  // namespace

TEST_F(Lifetime, AChildLeavingItsDyingParentIsDestroyedWithTheTreeAndLeavesNoTrace) {
    const LeaveCase cases[] = {
        {"to the root, parent destroyed", false, false, false},
        {"to a live object, parent destroyed", true, false, false},
        {"to the root, scene unloaded", false, true, false},
        {"to a live object in the same scene, scene unloaded", true, true, false},
        {"to a surviving object, scene unloaded", true, true, true},
    };
    world.RegisterScene(2, "Empty", [](Scene&) {});
    for (const LeaveCase& c : cases) {
        Ref<SceneObject> haven, child;
        world.RegisterScene(1, "Keep", [&](Scene&) {
            SceneObject& h = CreateObject("haven");
            SceneObject& parent = CreateObject("parent");
            SceneObject& leaving = CreateObject("leaving", &parent.GetTransform());
            auto& leaver = leaving.AddComponent<Leaver>();
            if (c.toHaven) leaver.destination = &h.GetTransform();
            if (c.havenPersists) DontDestroyOnLoad(h);
            haven = &h;
            child = &leaving;
        });
        world.LoadSceneNow(1);
        if (c.byUnload) {
            world.LoadSceneNow(2);
        } else {
            Destroy(child->GetTransform().Parent()->Owner());
            Frames(1);
        }
        EXPECT_FALSE(child) << c.what << ": it was in the tree when the teardown began";
        if (haven) {
            EXPECT_EQ(haven->GetTransform().ChildCount(), 0u) << c.what;
            Destroy(*haven);
        }
        Frames(1);
        for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
            for (Transform* root : scene->Roots()) EXPECT_NE(root->Owner().Name(), "leaving") << c.what;
        world.LoadSceneNow(2);  // walks and destroys whatever the scene still lists
    }
}

namespace {

// Tries to add a child to its own object while that object is being destroyed.
class LateParent : public Cloneable<LateParent> {
public:
    enum class How { Create, Reparent, Instantiate };
    How how = How::Create;
    Ref<SceneObject> outsider;   // re-parented on Reparent
    Ref<SceneObject> blueprint;  // copied on Instantiate
    Ref<SceneObject> made;

protected:
    void OnDestroy() override {
        switch (how) {
            case How::Create: made = &CreateObject("late", &GetTransform()); break;
            case How::Reparent:
                outsider->GetTransform().SetParent(&GetTransform());
                made = outsider;
                break;
            case How::Instantiate: made = &GetWorld().Instantiate(*blueprint, &GetTransform()); break;
        }
    }
};

}  // namespace

TEST_F(Lifetime, AnObjectBeingDestroyedTakesNoNewChildren) {
    struct Case {
        LateParent::How how;
        const char* child;
    };
    const Case cases[] = {
        {LateParent::How::Create, "late"},
        {LateParent::How::Reparent, "outsider"},
        {LateParent::How::Instantiate, "blueprint(Clone)"},
    };
    SceneObject& blueprint = world.CreateTemplate("blueprint");
    for (const Case& c : cases) {
        LogCapture capture;
        SceneObject& dying = Make("dying");
        auto& hook = dying.AddComponent<LateParent>();
        hook.how = c.how;
        hook.outsider = &Make("outsider");
        hook.blueprint = &blueprint;
        Ref<LateParent> hookRef(&hook);
        Destroy(dying);
        Frames(1);
        EXPECT_FALSE(hookRef) << c.child;
        EXPECT_EQ(capture.Count(LogLevel::Error,
                                "Cannot put '" + std::string(c.child) + "' under 'dying', which is being destroyed"),
                  1u)
            << c.child;
        // The refused child lives on at the root of the scene.
        Ref<SceneObject> made;
        for (Transform* root : world.ActiveScene().Roots())
            if (root->Owner().Name() == c.child) made = &root->Owner();
        ASSERT_TRUE(made) << c.child;
        EXPECT_EQ(made->GetTransform().Parent(), nullptr) << c.child;
        EXPECT_TRUE(made->ActiveInHierarchy()) << c.child;
        Destroy(*made);
        Frames(1);
    }
}

namespace {

// Destroys itself (the component or its whole object) at once from Awake.
class ShortLived : public Cloneable<ShortLived> {
public:
    bool wholeObject = true;

protected:
    void Awake() override {
        if (wholeObject)
            GetWorld().DestroyImmediate(Owner());
        else
            GetWorld().DestroyImmediate(*this);
    }
};

class Woken : public Cloneable<Woken> {
public:
    int awakes = 0;
    int enables = 0;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

}  // namespace

TEST_F(Lifetime, DestroyImmediateFromAwakeDuringInstantiateSparesTheRestOfTheCopy) {
    // The template: root [ShortLived?, Woken] with children a [ShortLived], b [Woken].
    struct Case {
        const char* what;
        bool rootDestroysItself;
        bool wholeObject;
    };
    const Case cases[] = {
        {"a child destroys its object", false, true},
        {"a child destroys its component", false, false},
        {"the root destroys its component", true, false},
    };
    for (const Case& c : cases) {
        SceneObject& tmpl = world.CreateTemplate("castle");
        if (c.rootDestroysItself) tmpl.AddComponent<ShortLived>().wholeObject = c.wholeObject;
        tmpl.AddComponent<Woken>();
        SceneObject& a = world.CreateObject("a", &tmpl.GetTransform());
        if (!c.rootDestroysItself) a.AddComponent<ShortLived>().wholeObject = c.wholeObject;
        world.CreateObject("b", &tmpl.GetTransform()).AddComponent<Woken>();

        Ref<SceneObject> copy(&world.Instantiate(tmpl));
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(copy->GetComponentsInChildren<ShortLived>(true).size(), 0u) << c.what;
        auto woken = copy->GetComponentsInChildren<Woken>();
        ASSERT_EQ(woken.size(), 2u) << c.what;
        for (Woken* w : woken) {
            EXPECT_EQ(w->awakes, 1) << c.what << ": " << w->Owner().Name();
            EXPECT_EQ(w->enables, 1) << c.what << ": " << w->Owner().Name();
        }
        EXPECT_EQ(copy->GetTransform().ChildCount(), c.wholeObject && !c.rootDestroysItself ? 1u : 2u) << c.what;
        Frames(1);
        world.DestroyImmediate(*copy);
    }
}

TEST_F(Lifetime, ACopyThatDestroysItselfWhileWakingIsGoneAndNothingDangles) {
    SceneObject& tmpl = world.CreateTemplate("flash");
    world.CreateObject("spark", &tmpl.GetTransform()).AddComponent<Woken>();
    tmpl.AddComponent<ShortLived>();
    world.Instantiate(tmpl);  // the returned reference is gone by now; leave it unused
    EXPECT_TRUE(world.ActiveScene().Roots().empty());
    EXPECT_TRUE(world.FindObjectsOfType<Woken>(true).empty());
    Frames(2);
}
