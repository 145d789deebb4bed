/*
 * Drives a debug menu on a 1080 by 1920 headless screen through simulated keys, touches and
 * frames, then checks its column of buttons and labels. The fixture builds a scaled canvas with
 * the menu stretched over it; tests add entries, let frames run so that layout and input are
 * processed, and read back objects, rectangles or the two call counters. Those counters are shared
 * by the whole program and are zeroed before every fixture test. Two further tests cover the build
 * number: loading it as an asset, and generating it with a CMake script in a scratch directory.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/framework/debug/BuildVersion.h"
#include "src/framework/debug/DebugMenu.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;
using Vantrel::DebugMenu;
using Vantrel::DebugMethod;
using Vantrel::DebugMethodAttribute;

// Plain globals, because the operations are static functions without an object to keep a count in.
// SetUp zeroes them, so a count covers one test only.
int winCalls = 0;
int loseCalls = 0;

struct Cheats {
    static void DebugWin() { ++winCalls; }
    static void DebugLose() { ++loseCalls; }
};
// The order of these two lines matters: AddRegisteredMethods is expected to give "Win" before
// "Lose". Another registration in this program would add a button and break that test's exact
// lists.
DEBUG_METHOD(Cheats, DebugWin, "Win");
DEBUG_METHOD(Cheats, DebugLose, "Lose");

class DebugMenuTest : public testing_support::HeadlessWorld {
protected:
    // The base fixture's world exists before these initialisers run, so the references are bound
    // before SetUp and stay good for the whole test.
    InputSystem& input = world.System<InputSystem>();
    UiSystem& ui = world.System<UiSystem>();
    DebugMenu* menu = nullptr;

    // The screen size is set before the canvas exists, and the holder is stretched over the
    // canvas, so the column's offsets are measured from the screen's corner. The menu starts
    // without a column; tests add what they need.
    void SetUp() override {
        winCalls = loseCalls = 0;
        input.SetScreenSize(1080, 1920);
        RectTransform& canvas = CreateUiObject("Canvas");
        canvas.Owner().AddComponent<Canvas>();
        canvas.Owner().AddComponent<CanvasScaler>();
        RectTransform& holder = CreateUiObject("Debug", canvas);
        holder.Stretch();
        menu = &holder.Owner().AddComponent<DebugMenu>();
    }
    static DebugMethod Method(const char* name, void (*f)()) { return DebugMethod{name, f}; }
    // Reads the column's direct children in sibling order, which is also their order on screen
    // from the top. It needs an existing column: before the first addition MethodsGroup is null.
    std::vector<std::string> ColumnNames() const {
        std::vector<std::string> names;
        for (Transform* child : menu->MethodsGroup()->GetTransform().Children())
            names.push_back(child->Owner().Name());
        return names;
    }
    // Press and release each get a frame of their own, so the UI sees the pointer down before it
    // sees it up at the same point.
    void Tap(Vector2 p) {
        input.PointerDown(0, p);
        Frames(1);
        input.PointerUp(0, p);
        Frames(1);
    }
};

TEST_F(DebugMenuTest, FirstAdditionCreatesTheColumnAndLaterOnesReuseIt) {
    EXPECT_EQ(menu->MethodsGroup(), nullptr);
    menu->AddLabel("Cheats");
    SceneObject* column = menu->MethodsGroup();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Name(), "Methods");
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    // The same pointer as before shows that the second addition went into the existing column, and
    // the single child below rules out a second one beside it.
    EXPECT_EQ(menu->MethodsGroup(), column);
    EXPECT_EQ(menu->GetTransform().ChildCount(), 1u);
    EXPECT_THAT(ColumnNames(), ::testing::ElementsAre("Label", "DebugWin"));
}

// The height adds up as 3 × 144 for the buttons, 96 for the label and 3 × 16 for the gaps: 432 +
// 96 + 48 = 576. The label stands third, so a gap must follow it just as it follows a button.
TEST_F(DebugMenuTest, ThreeButtonsAndALabelMakeAColumn540By576HangingFromTheTopLeft) {
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    menu->AddMethod(Method("DebugLose", &Cheats::DebugLose), DebugMethodAttribute("Lose"));
    menu->AddLabel("Money");
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win again"));
    Frames(1);
    auto* column = menu->MethodsGroup()->GetComponent<RectTransform>();
    EXPECT_EQ(column->Size(), Vector2(540, 576));
    EXPECT_EQ(column->AnchoredPosition(), Vector2(30, -30));
    EXPECT_EQ(column->AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(column->AnchorMax(), Vector2(0, 1));
    EXPECT_EQ(column->Pivot(), Vector2(0, 1));
    Rect screen = column->ScreenRect();
    // Screen y grows upwards while the column hangs from the top, so its lower edge is at 1920 -
    // 30 - 576 = 1314.
    EXPECT_EQ(screen, Rect(30, 1920 - 30 - 576, 540, 576));
    // Buttons of 144 and a label of 96, with 16 between, from the top.
    const float heights[] = {144, 144, 96, 144};
    auto& rows = menu->MethodsGroup()->GetTransform().Children();
    ASSERT_EQ(rows.size(), 4u);
    // Walks down from the column's top edge at 1890. The first button covers 1746 to 1890, then
    // 144 + 16 is taken off and the second one starts at 1730.
    float top = 1920 - 30;
    for (size_t i = 0; i < rows.size(); ++i) {
        Rect row = rows[i]->Owner().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_EQ(row, Rect(30, top - heights[i], 540, heights[i])) << "row " << i;
        top -= heights[i] + 16;
    }
}

// On the default 540 × 960 window and on a small 320 × 480 one the buttons
// stay about a fingertip high and their text readable.
TEST_F(DebugMenuTest, ButtonsStayFingerSizedAndTheirTextReadableOnSmallWindows) {
    struct Case {
        int width, height;
        float buttonPixels, textPixels;
    };
    // The scale follows the width: 320 / 1080 is about 0.296, so 144 units become 42.67 pixels and
    // a font of 52 becomes 15.4. Following the height, 480 / 1920 = 0.25, would give buttons of
    // only 36 pixels.
    const Case cases[] = {{540, 960, 72, 26}, {320, 480, 42.67f, 15.4f}};
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    for (const Case& c : cases) {
        // The same button is measured again after each resize, so the canvas has to rescale what
        // is already there within one frame.
        input.SetScreenSize(c.width, c.height);
        Frames(1);
        RectTransform* button = RectTransform::Of(*menu->Widgets()[0]);
        EXPECT_NEAR(button->ScreenRect().height, c.buttonPixels, 0.01f) << c.width;
        EXPECT_NEAR(button->ScreenRect().width, c.buttonPixels * 540 / 144, 0.05f) << c.width;
        auto* text = button->GetTransform().Find("Name")->Owner().GetComponent<Text>();
        // The font size is in canvas units and does not change with the window; multiplying by the
        // accumulated scale gives the height in pixels.
        float scale = button->GetTransform().LossyScale().y;
        EXPECT_NEAR(float(text->FontSize()) * scale, c.textPixels, 0.05f) << c.width;
    }
}

TEST_F(DebugMenuTest, AKeyOrAThreeFingerTapHidesAndShowsTheColumn) {
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    Frames(1);
    SceneObject* column = menu->MethodsGroup();
    // Down and up both arrive before the frame runs, so the menu must notice a press even when the
    // key is no longer held by the time it updates.
    auto press = [&](KeyCode key) {
        input.KeyDown(key);
        input.KeyUp(key);
        Frames(1);
    };
    press(KeyCode::F1);
    EXPECT_FALSE(column->ActiveSelf());
    press(KeyCode::F1);
    EXPECT_TRUE(column->ActiveSelf());
    press(KeyCode::BackQuote);
    EXPECT_FALSE(column->ActiveSelf());
    // Shows the column again, so the finger checks below start from a visible one.
    press(KeyCode::BackQuote);

    // Two fingers do nothing; the third hides it once, however long they stay.
    input.PointerDown(0, Vector2(700, 700));
    input.PointerDown(1, Vector2(800, 700));
    Frames(1);
    EXPECT_TRUE(column->ActiveSelf());
    input.PointerDown(2, Vector2(900, 700));
    // Five frames with three fingers resting: a toggle repeated on every frame would flicker, so
    // the column must change once per gesture.
    Frames(5);
    EXPECT_FALSE(column->ActiveSelf());
    // Lifting the fingers must not toggle either; it only makes the menu ready for the next
    // three-finger tap, which shows the column again.
    for (int id = 0; id < 3; ++id) input.PointerUp(id, Vector2(700 + 100 * id, 700));
    Frames(2);
    EXPECT_FALSE(column->ActiveSelf());
    for (int id = 0; id < 3; ++id) input.PointerDown(id, Vector2(700 + 100 * id, 700));
    Frames(1);
    EXPECT_TRUE(column->ActiveSelf());
}

TEST_F(DebugMenuTest, ButtonsAndLabelsShowTheirTextsInTheirLook) {
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    menu->AddLabel("Money");
    auto& rows = menu->MethodsGroup()->GetTransform().Children();
    auto* buttonText = rows[0]->Find("Name")->Owner().GetComponent<Text>();
    ASSERT_NE(buttonText, nullptr);
    EXPECT_EQ(buttonText->GetText(), "Win");
    EXPECT_EQ(buttonText->FontSize(), 52);
    EXPECT_EQ(buttonText->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(buttonText->Color(), Color(0, 0, 0, 1));
    EXPECT_EQ(rows[0]->Owner().GetComponent<Image>()->Color(), Color(1, 1, 1, 1));
    auto* labelText = rows[1]->Find("Text")->Owner().GetComponent<Text>();
    ASSERT_NE(labelText, nullptr);
    EXPECT_EQ(labelText->GetText(), "Money");
    EXPECT_EQ(labelText->FontSize(), 44);
    EXPECT_EQ(rows[1]->Owner().GetComponent<Image>()->Color(), Color(0.75f, 0.75f, 0.75f, 1));
    // A label has the same kind of background image as a button but no Button component, so it
    // cannot be clicked.
    EXPECT_EQ(rows[1]->Owner().GetComponent<Button>(), nullptr);
}

TEST_F(DebugMenuTest, ClickingAButtonRunsItsOperationOncePerClick) {
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    menu->AddMethod(Method("DebugLose", &Cheats::DebugLose), DebugMethodAttribute("Lose"));
    Frames(1);
    // The middle of the second button: the column's top is at 1890, the first button and the gap
    // take 160, and half a button is 72, which gives y = 1658. The x of 300 lies within the
    // column's 30 to 570.
    Vector2 second(300, 1920 - 30 - 144 - 16 - 72);
    Tap(second);
    Tap(second);
    EXPECT_EQ(loseCalls, 2);
    // Guards against a tap landing on the neighbour or running every operation.
    EXPECT_EQ(winCalls, 0);
}

TEST_F(DebugMenuTest, ClearRemovesTheButtonsAndKeepsLabelsAndTheColumn) {
    menu->AddMethod(Method("DebugWin", &Cheats::DebugWin), DebugMethodAttribute("Win"));
    menu->AddLabel("Money");
    menu->AddMethod(Method("DebugLose", &Cheats::DebugLose), DebugMethodAttribute("Lose"));
    menu->Clear();
    // The sizes are read only after a frame and a forced canvas update, so the check sees the
    // column as laid out again after the removal.
    Frames(1);
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(menu->Widgets().empty());
    EXPECT_THAT(ColumnNames(), ::testing::ElementsAre("Label"));
    // One label is left, so the height is its 96 alone, with no gap counted for the removed
    // buttons.
    EXPECT_EQ(menu->MethodsGroup()->GetComponent<RectTransform>()->Size().y, 96);
}

TEST_F(DebugMenuTest, RegisteredOperationsBecomeButtonsInRegistrationOrder) {
    menu->AddRegisteredMethods();
    std::vector<std::string> texts;
    for (auto& w : menu->Widgets())
        texts.push_back(w->GetTransform().Find("Name")->Owner().GetComponent<Text>()->GetText());
    // The texts come from the titles given at registration, whereas the objects in the next check
    // are named after the functions.
    EXPECT_THAT(texts, ::testing::ElementsAre("Win", "Lose"));
    EXPECT_THAT(ColumnNames(), ::testing::ElementsAre("DebugWin", "DebugLose"));
}

TEST(BuildVersion, CarriesTheBuildNumberUnderItsFixedResourceName) {
    World world;
    auto& version = Vantrel::BuildVersion::Load(world);
    EXPECT_EQ(&Vantrel::BuildVersion::Load(world), &version) << "one asset per world";
    EXPECT_EQ(version.Name(), Vantrel::BuildVersion::ResourcePath);
    EXPECT_FALSE(version.BuildNumber.empty());
    // The generated source holds the number as a quoted literal; a quotation mark inside the value
    // would mean that the quoting had leaked into it.
    EXPECT_EQ(version.BuildNumber.find('"'), std::string::npos);
}

// The build writes the number with this script; outside a git checkout it says "dev".
TEST(BuildVersion, NumberIsDevWhereTheSourcesAreNoGitCheckout) {
    // One directory serves as both source tree and output place. It lies in the system's temporary
    // directory, so the script looks for a checkout there and not in the project.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bowsiege-no-git";
    std::filesystem::create_directories(dir);
    std::filesystem::path out = dir / "BuildNumber.cpp";
    // A file left by an earlier run would let the text check pass even if the script wrote
    // nothing.
    std::filesystem::remove(out);
    std::string command = std::string("\"") + BOWSIEGE_CMAKE_COMMAND +
                          "\" -DOUTPUT=" + out.string() + " -DSOURCE_DIR=" + dir.string() + " -P " +
                          BOWSIEGE_SOURCE_DIR + "/src/framework/debug/BuildNumber.cmake";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GENERATED_BUILD_NUMBER = \"dev\";"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
