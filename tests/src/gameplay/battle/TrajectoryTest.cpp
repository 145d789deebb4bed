/*
 * Runs the row of aiming dots in a headless world and checks how many show, where they sit, how
 * they fade and shrink, and what they cost to render. A test hands a path to Draw and then
 * advances frames, because the visible dots change in the frame and not in the call. The dots are
 * made from the sprite template when the component starts, so the template and the dot count are
 * set before its first frame. The fixture's row otherwise keeps the component's defaults, which
 * give 100 dots with 15 shown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/battle/Trajectory.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using Bowsiege::Curve;
using Bowsiege::ProjectilePath;
using Bowsiege::Trajectory;

namespace {

// A dot row under an object, made from a plain sprite template.
class TrajectoryTest : public testing_support::HeadlessWorld {
protected:
    RenderSystem& render = world.System<RenderSystem>();
    SceneObject* row = nullptr;
    Trajectory* trajectory = nullptr;

    void SetUp() override {
        SceneObject& dot = world.CreateTemplate("Dot");
        dot.AddComponent<SpriteRenderer>();
        row = &Make("Trajectory");
        trajectory = &row->AddComponent<Trajectory>();
        trajectory->spritePrefab = Ref<SpriteRenderer>(dot.GetComponent<SpriteRenderer>());
    }

    int Shown() const {
        int shown = 0;
        // Spare dots stay in the list with their renderer switched off, so the list's size says
        // nothing about what is visible.
        for (auto& dot : trajectory->sprites) shown += dot->Enabled() ? 1 : 0;
        return shown;
    }
};

}  // namespace

TEST_F(TrajectoryTest, MakesEveryDotUnderItsObjectAtStartAndShowsNoneWithoutAPath) {
    Frames(3);
    ASSERT_EQ(trajectory->sprites.size(), 100u);
    EXPECT_EQ(row->GetTransform().ChildCount(), 100u);
    for (auto& dot : trajectory->sprites)
        EXPECT_EQ(dot->GetTransform().Parent(), &row->GetTransform());
    EXPECT_EQ(Shown(), 0);
}

TEST_F(TrajectoryTest, ShowsAsManyDotsAsDrawTimeHoldsStepsCappedByTheDotCount) {
    struct Case {
        float drawTime, step;
        int prefabCount, shown;
    };
    // 3 / 0.2 gives 15 dots, which a prefabCount of 10 cuts to 10; 1 / 0.3 is 3.33 and rounds down
    // to 3; 0.1 / 0.2 is less than one step and shows none.
    for (const Case& c : {Case{3, 0.2f, 100, 15}, Case{3, 0.2f, 10, 10}, Case{1, 0.3f, 100, 3},
                          Case{0.1f, 0.2f, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.drawTime << " / " << c.step);
        // Each case needs a component that has not started yet, since its dots are made at the
        // start from the count set by then.
        SceneObject& other = Make("Other");
        auto& t = other.AddComponent<Trajectory>();
        t.spritePrefab = trajectory->spritePrefab;
        t.drawTime = c.drawTime;
        t.step = c.step;
        t.prefabCount = c.prefabCount;
        t.Draw(ProjectilePath(45, 20, Vector3(0), 0));
        Frames(2);
        int shown = 0;
        for (auto& dot : t.sprites) shown += dot->Enabled() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(t.sprites.size(), size_t(c.prefabCount));
        world.Destroy(other);
    }
}

TEST_F(TrajectoryTest, DrawTakesEffectOnTheNextFrame) {
    Frames(1);
    trajectory->Draw(ProjectilePath(45, 20, Vector3(0), 0));
    EXPECT_EQ(Shown(), 0);
    Frames(1);
    EXPECT_EQ(Shown(), 15);
}

// A flat path at 10 units a second: a dot's path time reads straight off its x.
TEST_F(TrajectoryTest, DotsSitEvenlyAlongThePathInFrontOfItAndMarchForward) {
    trajectory->color = Color(1, 0.5f, 0.25f, 1);
    trajectory->spritesAlpha = 0.8f;
    // The curve gives the share of alpha taken away: halfway along it reads 0.25, which leaves 0.8
    // × 0.75 = 0.6.
    trajectory->transparencyCurve = Curve({{0, 0}, {1, 0.5f}});
    trajectory->sizeCurve = Curve({{0, 2}, {1, 1}});
    const Vector3 start(100, 20, 3);
    ProjectilePath path(0, 10, start, 0);
    trajectory->Draw(path);

    // Lower than any real lead, so the first frame cannot count as a jump.
    float lastLead = -1;
    int jumps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        float offset = std::fmod(float(Time::GameTime()) * 0.5f, 0.2f);
        for (int i = 0; i < 15; ++i) {
            SpriteRenderer& dot = *trajectory->sprites[size_t(i)];
            // Dots are 3 / 15 = 0.2 apart, but each is placed one step beyond the d that sets its
            // fade and size. With an offset of 0.1, dot 5 has d = 1.1 and sits at path time 1.3,
            // so at x = 113.
            float d = offset + float(i) / 15 * 3;
            Vector3 p = dot.GetTransform().Position();
            Vector3 expected = path.Evaluate(d + 0.2f) - Vector3(0, 0, 5);
            ASSERT_NEAR(p.x, expected.x, 1e-3f) << "dot " << i;
            ASSERT_NEAR(p.y, expected.y, 1e-3f);
            ASSERT_NEAR(p.z, start.z - 5, 1e-5f);
            float u = d / 3;
            EXPECT_NEAR(dot.GetColor().w, 0.8f * (1 - 0.5f * u), 1e-4f);
            EXPECT_EQ(Vector3(dot.GetColor()), Vector3(1, 0.5f, 0.25f));
            EXPECT_NEAR(dot.GetTransform().LocalScale().x, 5 * (2 - u), 1e-4f);
        }
        // The first dot creeps from path time 0.2 up to 0.4 and jumps back.
        float lead = (trajectory->sprites[0]->GetTransform().Position().x - start.x) / 10 - 0.2f;
        EXPECT_GE(lead, -1e-4f);
        EXPECT_LT(lead, 0.2f + 1e-4f);
        if (lead < lastLead)
            ++jumps;
        lastLead = lead;
    }
    // One second at 0.5 path seconds per second: a jump every 0.4 s.
    EXPECT_GE(jumps, 2);
    // 0.5 / 0.2 is 2.5 wraps in that second, so the phase at the first frame decides between two
    // and three.
    EXPECT_LE(jumps, 3);
}

TEST_F(TrajectoryTest, TheWholeRowIsOneDrawCall) {
    auto& camera = Make("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition(Vector3(15, 0, -150));
    Frames(1);
    // Taken before any path is set, so the check below measures just what the dots add.
    int sky = render.LastFrameStats().drawCalls;
    trajectory->Draw(ProjectilePath(45, 15, Vector3(0), 0));
    Frames(2);
    EXPECT_EQ(render.LastFrameStats().visibleRenderers, 15);
    EXPECT_EQ(render.LastFrameStats().drawCalls, sky + 1);
}

TEST_F(TrajectoryTest, WithoutADotTemplateThereIsNothingToDraw) {
    SceneObject& bare = Make("Bare");
    auto& t = bare.AddComponent<Trajectory>();
    t.Draw(ProjectilePath(45, 15, Vector3(0), 0));
    Frames(2);
    EXPECT_TRUE(t.sprites.empty());
    EXPECT_EQ(bare.GetTransform().ChildCount(), 0u);
}

TEST_F(TrajectoryTest, ACopyOfAStartedRowKeepsItsOwnDotsWithoutMakingMore) {
    trajectory->prefabCount = 20;
    // The original has to start first and own its 20 dots when it is copied; a copy that made dots
    // again at its own start would end with 40.
    Frames(1);
    auto& copy = world.Instantiate(*trajectory);
    copy.Draw(ProjectilePath(45, 20, Vector3(0), 0));
    Frames(2);
    ASSERT_EQ(copy.sprites.size(), 20u);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 20u);
    int shown = 0;
    for (auto& dot : copy.sprites) {
        // Fails if the copied references still led to the original's dots.
        EXPECT_EQ(dot->GetTransform().Parent(), &copy.GetTransform());
        shown += dot->Enabled() ? 1 : 0;
    }
    EXPECT_EQ(shown, 15);
    EXPECT_EQ(Shown(), 0);  // the original has no path
}
