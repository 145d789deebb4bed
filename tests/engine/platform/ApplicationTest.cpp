/*
 * Checks that the static Application calls reach the current world: pausing notifies components,
 * and quitting sets the world's request flag. The last test makes the same calls with no world at
 * all.
 */
#include <vector>

#include "engine/platform/Application.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class PauseRecorder : public Cloneable<PauseRecorder> {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class ApplicationServices : public HeadlessWorld {
protected:
    // The paused state is static and outlives each test's world, so it is reset here for the next
    // test.
    void TearDown() override { Application::SetPaused(false); }
};

}  // namespace

TEST_F(ApplicationServices, PauseAndResumeReachComponentsOncePerChange) {
    auto& recorder = Make("r").AddComponent<PauseRecorder>();
    Application::SetPaused(true);  // focus lost
    Application::SetPaused(true);  // then minimised
    EXPECT_TRUE(Application::IsPaused());
    Application::SetPaused(false);
    Application::SetPaused(false);
    // Four calls but two changes: repeating the present state must not notify again.
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(ApplicationServices, QuitAsksTheCurrentWorldToStop) {
    EXPECT_FALSE(world.QuitRequested());
    Application::Quit();
    EXPECT_TRUE(world.QuitRequested());
}

TEST(ApplicationWithoutWorld, QuitAndPauseDoNothingHarmful) {
    ASSERT_FALSE(World::HasCurrent());
    Application::Quit();
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    // A plain TEST has no TearDown from the fixture, so it resets the state itself.
    Application::SetPaused(false);
}
