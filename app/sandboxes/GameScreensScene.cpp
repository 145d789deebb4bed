// `bowsiege --scene game_aim` and its kin: the battle scene with its whole
// interface, played from the menu's Play on. The sandbox drags through the game
// screen's input panel as a finger would: `game_aim` holds its first drag at full
// draw for good (trajectory preview and aim readout), `game_volley` shoots once
// and stops the world with the volley in the air. `game_win` shoots once and the enemy's bowmen fall while the volley flies,
// so the turn ends on a won battle (the win screen, with the double-reward offer
// once a video is loaded); in `game_lose` the player's bowmen fall under the
// enemy's answer. Level 5 of the sequence on the sandboxes' own store.
#include <cmath>
#include <vector>

#include "app/Sandboxes.h"
#include "app/sandboxes/SandboxBattle.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIMenuScreen.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

// The fifth level: past the tutorial, the bomb button shows.
constexpr int GAME_SANDBOX_LEVEL = 4;
// Long enough on the menu for its entrance to settle.
constexpr float MENU_SECONDS = 1.0f;
constexpr float BEFORE_DRAG = 1.0f;
// The drag: from the middle of the screen, down and back, a little longer than full power needs.
constexpr float DRAG_DEGREES = 38;
constexpr float DRAG_SCREEN_WIDTHS = 0.6f;
constexpr int DRAG_STEPS = 30;
constexpr float HOLD_DRAG = 1.0f;
// After a volley is shot, the time before the other side's bowmen fall: its arrows are on the way.
constexpr float BEFORE_FALL = 1.0f;
// Game time from the shot to the moment `game_volley` holds: the arrows high on their way.
constexpr float VOLLEY_HELD_AFTER = 0.12f;

enum class GameMode { Aim, Volley, Win, Lose };

void Fell(const SideController& side) {
    std::vector<Ref<Unit>> standing(side.Units().begin(), side.Units().end());
    for (auto& unit : standing)
        if (unit)
            unit->Damage(DamageInfo{unit->Health() + 1, {}, Vector3(0, 2, 0), Vector3(0)});
}

// Presses Play on the menu, then plays the player's turns with drags.
class GameScreensDirector final : public Cloneable<GameScreensDirector> {
public:
    GameMode mode = GameMode::Aim;

protected:
    void Start() override {
        Level* level = Level::Instance();
        if (!level)
            return;
        Ref<GameScreensDirector> self(this);
        level->OnPlayerTurn += [self] {
            if (self)
                self->StartRoutine(self->Drag());
        };
        level->GetPlayerController()->OnShoot += [self](const BarragePtr&) {
            if (self && self->mode == GameMode::Win)
                self->StartRoutine(self->FellAfterShot(*Level::Instance()->GetAIController()));
            if (self && self->mode == GameMode::Volley)
                self->StartRoutine(self->HoldVolley());
        };
        level->GetAIController()->OnShoot += [self](const BarragePtr&) {
            if (self && self->mode == GameMode::Lose)
                self->StartRoutine(self->FellAfterShot(*Level::Instance()->GetPlayerController()));
        };
        StartRoutine(PressPlay());
    }
    // Kept at a standstill every frame: the level's slow motion would otherwise ease the time back.
    void Update() override {
        if (held)
            Time::SetTimeScale(0);
    }
    void OnDestroy() override {
        if (held)
            Time::SetTimeScale(1);
    }

private:
    bool held = false;

    Routine PressPlay() {
        co_await WaitSeconds(MENU_SECONDS);
        if (auto* menu = FindObjectOfType<UIMenuScreen>())
            menu->Play();
    }

    Routine Drag() {
        co_await WaitSeconds(BEFORE_DRAG);
        InputSystem& input = World::Current().System<InputSystem>();
        const RenderSystem& screen = World::Current().System<RenderSystem>();
        const Vector2 start(float(screen.ScreenWidth()) * 0.5f, float(screen.ScreenHeight()) * 0.5f);
        const float a = glm::radians(DRAG_DEGREES);
        const Vector2 pull =
            Vector2(-std::cos(a), -std::sin(a)) * float(screen.ScreenWidth()) * DRAG_SCREEN_WIDTHS;
        input.PointerDown(0, start);
        co_await NextFrame();
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            input.PointerMove(0, start + pull * (float(i) / DRAG_STEPS));
            co_await NextFrame();
        }
        if (mode == GameMode::Aim)
            co_return;  // held for good
        co_await WaitSeconds(HOLD_DRAG);
        input.PointerUp(0, start + pull);
    }

    Routine HoldVolley() {
        co_await WaitSeconds(VOLLEY_HELD_AFTER);
        held = true;
    }

    Routine FellAfterShot(const SideController& side) {
        co_await WaitSeconds(BEFORE_FALL);
        Fell(side);
    }
};

void BuildGameScreensScene(Scene& scene, GameMode mode) {
    UseSandboxStore().DeleteAll();
    Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, GAME_SANDBOX_LEVEL);
    BuildSandboxBattle(scene);
    World::Current().CreateObject("Game Director").AddComponent<GameScreensDirector>().mode = mode;
}

}  // namespace

BOWSIEGE_SANDBOX(game_aim,
                 "the game screen from the menu's Play on, the first drag held: preview and readout",
                 [](Scene& s) { BuildGameScreensScene(s, GameMode::Aim); });
BOWSIEGE_SANDBOX(game_volley, "the game screen with the player's first volley held in flight",
                 [](Scene& s) { BuildGameScreensScene(s, GameMode::Volley); });
BOWSIEGE_SANDBOX(game_win,
                 "a won battle: the win screen with its double-reward offer, after one volley",
                 [](Scene& s) { BuildGameScreensScene(s, GameMode::Win); });
BOWSIEGE_SANDBOX(game_lose, "a lost battle: the lose screen, after the enemy's first volley",
                 [](Scene& s) { BuildGameScreensScene(s, GameMode::Lose); });

}  // namespace bowsiege
