// `bowsiege --scene hud`: a battle with its heads-up display: the health bars,
// the aim readout while you drag anywhere on the screen, the bomb button and a
// "+5" rising for every enemy shot down. `hud-volley` aims and shoots for you
// through the same input panel every turn; `hud-aim` shoots once, then holds
// its next drag for good, the readout up with the last shot under it. `hud-win` and `hud-lose` show
// the panels of the end of a battle after seven enemy bowmen have fallen. The sandbox keeps its own
// progress in memory (level 5 of the sequence, three bombs), so your saved game is never touched.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Sandboxes.h"
#include "content/BattleScene.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/hud/HudViews.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

// The fifth level of the first pack: the bomb button shows and the ground may rise.
constexpr int SANDBOX_LEVEL = 4;
constexpr int ENEMIES_DOWN = 7;
// The sandbox's drag: from the middle of the screen, down and back, a little
// longer than full power needs.
constexpr float AIM_DEGREES = 38;
constexpr float DRAG_SCREEN_WIDTHS = 0.6f;
constexpr int DRAG_STEPS = 30;
constexpr float BEFORE_AIM = 1.0f;
// Held at full draw before the release, long enough to read the aim.
constexpr float HOLD_AIM = 2.0f;

enum class HudMode { Play, Volley, Aim, Win, Lose };

// Progress that lives and dies with the run.
void UseSandboxProgress() {
    static PreferencesStore store;
    Preferences::Install(&store);
    store.DeleteAll();
    store.SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, SANDBOX_LEVEL);
}

// What the game screen does: a lettering under the pivot for every enemy unit that dies.
class SandboxLetterings final : public Cloneable<SandboxLetterings> {
public:
    Ref<UILetteringKilled> lettering;
    Ref<RectTransform> pivot;

protected:
    void Start() override {
        const Level* level = Level::Instance();
        if (!level || !level->GetAIController())
            return;
        Ref<SandboxLetterings> self(this);
        for (const auto& unit : level->GetAIController()->Units())
            if (unit)
                unit->OnDead += [self] {
                    if (self && self->lettering && self->pivot)
                        Instantiate(self->lettering->Owner(), &self->pivot->GetTransform());
                };
    }
};

// Plays the player's turns with a drag through the input panel, or ends the
// battle and shows an end panel.
class SandboxDirector final : public Cloneable<SandboxDirector> {
public:
    HudMode mode = HudMode::Play;
    Ref<UIWinPanel> winPanel;
    Ref<UILosePanel> losePanel;
    // What the win screen writes on the double-reward button.
    Ref<Text> doubleRewardLabel;

protected:
    void Start() override {
        Level* level = Level::Instance();
        if (!level)
            return;
        if (mode == HudMode::Win || mode == HudMode::Lose) {
            StartRoutine(EndPanel());
            return;
        }
        if (mode == HudMode::Volley || mode == HudMode::Aim) {
            Ref<SandboxDirector> self(this);
            level->OnPlayerTurn += [self] {
                if (self)
                    self->StartRoutine(self->Aim());
            };
        }
        level->StartLevel();
    }

private:
    int turns = 0;

    Routine Aim() {
        co_await WaitSeconds(BEFORE_AIM);
        InputSystem& input = World::Current().System<InputSystem>();
        const RenderSystem& screen = World::Current().System<RenderSystem>();
        const Vector2 start(float(screen.ScreenWidth()) * 0.5f,
                            float(screen.ScreenHeight()) * 0.5f);
        const float length = float(screen.ScreenWidth()) * DRAG_SCREEN_WIDTHS;
        const float a = glm::radians(AIM_DEGREES);
        const Vector2 pull = Vector2(-std::cos(a), -std::sin(a)) * length;
        input.PointerDown(0, start);
        co_await NextFrame();
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            input.PointerMove(0, start + pull * (float(i) / DRAG_STEPS));
            co_await NextFrame();
        }
        if (mode == HudMode::Aim && ++turns > 1)
            co_return;  // from the second turn on, held for good
        co_await WaitSeconds(HOLD_AIM);
        input.PointerUp(0, start + pull);
    }

    Routine EndPanel() {
        co_await NextPhysicsStep();
        co_await NextFrame();
        Level* level = Level::Instance();
        std::vector<Ref<Unit>> fallen;
        for (const auto& unit : level->GetAIController()->Units())
            if (int(fallen.size()) < ENEMIES_DOWN)
                fallen.emplace_back(unit);
        for (auto& unit : fallen)
            if (unit)
                unit->Damage(DamageInfo{unit->Health() + 1, {}, Vector3(0, 2, 0), Vector3(0)});
        Log::Info("hud sandbox: " + std::to_string(fallen.size()) + " shot down, " +
                  std::to_string(level->TotalMoneyForRound()) + " coins");
        co_await WaitSeconds(0.5f);
        static const AbbreviatedNumbers numbers;
        if (winPanel) {
            winPanel->StartPosition();
            winPanel->WinAnim(numbers, true);
            if (doubleRewardLabel)
                doubleRewardLabel->SetText("+" + FormatNum(2.0 * level->TotalMoneyForRound(), "#"));
        }
        if (losePanel) {
            losePanel->StartPosition();
            losePanel->LoseAnim(numbers);
        }
    }
};

void BuildHudScene(Scene& scene, HudMode mode) {
    UseSandboxProgress();
    BuildBattleScene(scene, BattleSceneOptions{false});
    // The sandbox lays the HUD out by itself: the scene's own interface, whose game
    // screen would bring a second HUD, goes.
    if (UIController* own = UIController::Instance())
        World::Current().DestroyImmediate(own->Owner());
    World& world = World::Current();
    world.System<InputSystem>();
    world.System<UiSystem>();
    world.System<TweenSystem>();

    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    RectTransform& screen = CreateUiObject("Screen", canvas);
    screen.Stretch();

    auto& director = world.CreateObject("Sandbox Director").AddComponent<SandboxDirector>();
    director.mode = mode;
    RectTransform& pivot = CreateUiObject("Lettering Pivot", screen);
    pivot.SetAnchors(Vector2(0.72f, 0.62f), Vector2(0.72f, 0.62f));
    if (mode == HudMode::Play || mode == HudMode::Volley || mode == HudMode::Aim) {
        BuildBattleHud(screen);
    } else {
        RectTransform& shade = CreateUiObject("Shade", screen);
        shade.Stretch();
        shade.Owner().AddComponent<Image>().SetColor(Vector4(0.1f, 0.06f, 0.03f, 0.45f));
        if (mode == HudMode::Win) {
            WinPanelView win = BuildWinPanel(screen);
            director.winPanel = win.panel;
            director.doubleRewardLabel = win.doubleRewardLabel;
        } else {
            director.losePanel = BuildLosePanel(screen).panel;
        }
    }
    auto& letterings = world.CreateObject("Letterings").AddComponent<SandboxLetterings>();
    letterings.lettering = &BuildLetteringTemplate(world);
    letterings.pivot = &pivot;
}

}  // namespace

// Registered by hand: the end-panel names carry a dash.
const bool registered_hud_sandboxes =
    Sandboxes::Add(
        {"hud",
         "the battle HUD: health bars, aim readout, bomb button, kill letterings; drag to shoot",
         [](Scene& scene) { BuildHudScene(scene, HudMode::Play); }}) &&
    Sandboxes::Add({"hud-volley", "the battle HUD while the sandbox aims and shoots for the player",
                    [](Scene& scene) { BuildHudScene(scene, HudMode::Volley); }}) &&
    Sandboxes::Add({"hud-aim",
                    "the battle HUD while the sandbox holds the player's drag: the aim readout",
                    [](Scene& scene) { BuildHudScene(scene, HudMode::Aim); }}) &&
    Sandboxes::Add({"hud-win", "the win panel: crown, horns, rays, coin count, double-reward offer",
                    [](Scene& scene) { BuildHudScene(scene, HudMode::Win); }}) &&
    Sandboxes::Add({"hud-lose", "the lose panel: skull, coin count, retry",
                    [](Scene& scene) { BuildHudScene(scene, HudMode::Lose); }});

}  // namespace bowsiege
