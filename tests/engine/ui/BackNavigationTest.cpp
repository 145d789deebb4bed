/*
 * Sends back key presses through the input system and checks who answers them: the handler opened
 * last, then the ones under it, and a quit question once none are left. Opened makes a screen or
 * popup that records its name and hides itself on back, so the order of closing can be read from
 * one list. The quit question is answered by tapping its buttons.
 */
#include <SDL2/SDL.h>

#include "UiFixture.h"
#include "engine/ui/BackNavigation.h"
#include "engine/ui/Button.h"

namespace ui_testing {
namespace {

// A screen with a popup over it, each closing itself on back, and the back
// keys pressed as the window delivers them.
class BackNavigationTest : public UiTest {
protected:
    BackNavigation& navigation = world.System<BackNavigation>();
    std::vector<std::string> closed;

    SceneObject& Opened(const std::string& name) {
        SceneObject& o = CreateUiObject(name, *canvasRect).Owner();
        // Deactivating the object is what takes its handler out of the running; the next press
        // then goes to the one below.
        o.AddComponent<BackHandler>().onBack.AddListener([this, &o] {
            closed.push_back(o.Name());
            o.SetActive(false);
        });
        return o;
    }
    // Sends key down and key up together, then runs a frame so that the press is acted on before
    // the test looks.
    void Press(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.HandleEvent(e);
        e.type = SDL_KEYUP;
        input.HandleEvent(e);
        Frames(1);
    }
    void TapAnswer(const std::string& name) {
        for (Button* b : world.FindObjectsOfType<Button>())
            if (b->Owner().Name() == name) {
                Tap(RectTransform::Of(b->Owner())->ScreenRect().Center());
                return;
            }
        // A missing button is recorded as a failure, but the test carries on without a tap.
        ADD_FAILURE() << "no button " << name;
    }
};

TEST_F(BackNavigationTest, BackClosesTheTopPopupThenLeavesTheScreenThenAsksToQuit) {
    // Covers the desktop Escape key and the Android back key, which must behave alike.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        closed.clear();
        SceneObject& screen = Opened("Screen");
        SceneObject& popup = Opened("Popup");
        Press(key);
        EXPECT_EQ(closed, (std::vector<std::string>{"Popup"})) << key;
        Press(key);
        EXPECT_EQ(closed, (std::vector<std::string>{"Popup", "Screen"})) << key;
        EXPECT_FALSE(navigation.QuitQuestionOpen());
        Press(key);
        EXPECT_TRUE(navigation.QuitQuestionOpen()) << key;
        // The quit question is not one of the recorded handlers, so the list does not grow.
        EXPECT_EQ(closed.size(), 2u);
        Press(key);  // back again closes the question
        EXPECT_FALSE(navigation.QuitQuestionOpen());
        EXPECT_FALSE(world.QuitRequested());
        // Clears both objects away so that the second key starts with nothing open.
        world.Destroy(screen);
        world.Destroy(popup);
        Frames(1);
    }
}

TEST_F(BackNavigationTest, APopupClosedOtherwiseNoLongerTakesBackAndAReopenedOneIsOnTop) {
    SceneObject& screen = Opened("Screen");
    SceneObject& popup = Opened("Popup");
    popup.SetActive(false);  // its own close button
    Press(SDLK_ESCAPE);
    EXPECT_EQ(closed, (std::vector<std::string>{"Screen"}));
    // The order of reactivation decides who is on top, so the popup comes second.
    screen.SetActive(true);
    popup.SetActive(true);
    EXPECT_EQ(navigation.Depth(), 2u);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(closed, (std::vector<std::string>{"Screen", "Popup"}));
    world.Destroy(screen);
    Frames(1);
    // The screen was still open when it was destroyed, so destroying must take a handler off just
    // as hiding does.
    EXPECT_EQ(navigation.Depth(), 0u);
}

TEST_F(BackNavigationTest, TheQuitQuestionQuitsOnYesAndClosesOnNo) {
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(navigation.QuitQuestionOpen());
    TapAnswer("No");
    Frames(1);
    EXPECT_FALSE(navigation.QuitQuestionOpen());
    EXPECT_FALSE(world.QuitRequested());

    Press(SDLK_ESCAPE);
    ASSERT_TRUE(navigation.QuitQuestionOpen());
    TapAnswer("Yes");
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(BackNavigationTest, TheQuitQuestionTakesTheTouchesMeantForWhatLiesUnderIt) {
    bool clicked = false;
    // Covers the whole 1080 by 1920 canvas, so the tap below would click it if the question let
    // touches through.
    Image& under = ImageBox("Under", Vector2(540, 960), Vector2(1080, 1920));
    under.Owner().AddComponent<Button>().onClick.AddListener([&] { clicked = true; });
    Press(SDLK_ESCAPE);
    Tap(Vector2(100, 100));
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(navigation.QuitQuestionOpen());
}

}  // namespace
}  // namespace ui_testing
