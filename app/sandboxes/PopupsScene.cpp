// The popups, the loading screen and the tutorial over the real scenes they
// belong to. Each plays on a preferences store of its own, in memory, so that
// the player's saved progress and consent are left alone.
#include <array>
#include <optional>
#include <string>

#include "app/Sandboxes.h"
#include "app/sandboxes/SandboxBattle.h"
#include "content/BattleScene.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLook.h"
#include "framework/StoredKeys.h"
#include "framework/ads/LocalAdNetwork.h"
#include "gameplay/level/Level.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay/start/StartupScene.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/popups/PopupWidgets.h"
#include "gameplay_ui/tutorial/UITutorial.h"
#include "graphics/Pictures.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

// Goes into the ad network's initSeconds for the loading sandbox, which puts off the moment the
// service is ready.
constexpr double LOADING_AD_START_SECONDS = 3;

enum class PopupKind { Chest, Bomb, RateUs, Consent, Settings };

// Opens a popup through the screen controller, as the game's own requests do.
void OpenPopup(PopupKind kind) {
    // Looked up on every call, so the launcher's buttons keep no pointers to the controller or the
    // level between presses. Without a controller nothing opens; a missing level stops only the
    // chest.
    UIController* controller = UIController::Instance();
    Level* level = Level::Instance();
    if (!controller)
        return;
    // The chest and rate-us cases raise the event that leads to their popup, so the listeners on
    // the way are exercised too. The other three call the controller directly.
    switch (kind) {
        case PopupKind::Chest:
            if (level)
                level->OnChestDestroyed.Raise();
            break;
        // The callback is empty: the sandbox has nothing of its own to run for the bomb offer.
        case PopupKind::Bomb: controller->ShowBombPopup([] {}); break;
        case PopupKind::RateUs:
            if (auto* proposals = Vantrel::ProposalManager::Instance())
                proposals->OnRateUsRequested.Raise();
            break;
        case PopupKind::Consent: controller->ShowGDPRPopup(); break;
        case PopupKind::Settings: controller->ShowSettings(); break;
    }
}

// Once the interface has woken and shows the menu: opens the sandbox's popup,
// or brings the launcher over the menu.
class SandboxPopupOpener final : public Cloneable<SandboxPopupOpener> {
public:
    // Empty when the scene shows the launcher instead. Being optional, it keeps "no popup" apart
    // from Chest, the first value of the enum.
    std::optional<PopupKind> kind;
    // Set only when no popup was chosen, so in a built scene Start does one of its two jobs at
    // most.
    Ref<RectTransform> launcher;

protected:
    // The work waits for Start because BuildPopupsScene fills in both fields only after
    // AddComponent has returned.
    void Start() override {
        if (kind)
            OpenPopup(*kind);
        if (launcher)
            launcher->GetTransform().SetAsLastSibling();
    }
};

// A column of buttons, one per popup; the blocker covers it while one is open.
RectTransform& Launcher(RectTransform& canvas) {
    RectTransform& column = CreateUiObject("Launcher", canvas);
    column.Stretch();
    const std::array<std::pair<const char*, PopupKind>, 5> entries{{
        {"Chest", PopupKind::Chest},
        {"Bomb offer", PopupKind::Bomb},
        {"Rate us", PopupKind::RateUs},
        {"Consent", PopupKind::Consent},
        {"Settings", PopupKind::Settings},
    }};
    // The anchors step down by a tenth of the column's height: the first button sits at 0.75 and
    // the fifth at 0.35. A longer list would go on towards the bottom edge.
    for (size_t i = 0; i < entries.size(); ++i) {
        Button& button =
            popup_widgets::RaisedButton(column, entries[i].first, entries[i].first, UiLook::Green(),
                                        Vector2(0.5f, 0.75f - 0.1f * float(i)), Vector2(560, 140));
        // Copied into a local so that the listener holds the value itself; the entries array is
        // gone once this function returns, long before a press.
        PopupKind kind = entries[i].second;
        button.onClick.AddListener([kind] { OpenPopup(kind); });
    }
    return column;
}

// With a kind, that popup opens by itself at the start; with nullopt, the launcher's list is built
// and each button opens its own.
void BuildPopupsScene(Scene& scene, std::optional<PopupKind> open) {
    // The battle is built first, since the controller that the launcher hangs under is looked up
    // right after it.
    BuildSandboxBattle(scene);
    World& world = World::Current();
    auto& opener = world.CreateObject("Popup Opener").AddComponent<SandboxPopupOpener>();
    opener.kind = open;
    UIController* controller = UIController::Instance();
    // The launcher becomes a child of the controller's own object, so it can be ordered among the
    // rest of the interface when the opener starts.
    if (!open && controller)
        opener.launcher = &Launcher(*RectTransform::Of(controller->Owner()));
}

// The store, the ad delay and the battle's registration are all in place before the startup scene
// is built on top of them.
void BuildLoadingScene(Scene& scene) {
    UseSandboxStore();
    // A slow ad service shows the bar a while before the consent popup comes.
    World::Current().System<Vantrel::LocalAdNetwork>().config.initSeconds =
        LOADING_AD_START_SECONDS;
    // Accepting goes on to the battle, as in the game.
    RegisterBattleScene(World::Current());
    Vantrel::BuildStartupScene(scene);
}

// Forwards drags on a clear full-screen image to the player's aiming, as the HUD's input panel
// does.
class SandboxTouchPanel final : public Cloneable<SandboxTouchPanel>,
                                public IBeginDragHandler,
                                public IDragHandler,
                                public IEndDragHandler {
public:
    // The three drag handlers pass the pointer's position on unchanged, and drop the event when
    // there is no player to aim.
    void OnBeginDrag(PointerEventData& e) override {
        if (PlayerController* p = Player())
            p->OnBeginDrag(e.position);
    }
    void OnDrag(PointerEventData& e) override {
        if (PlayerController* p = Player())
            p->OnDrag(e.position);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (PlayerController* p = Player())
            p->OnEndDrag(e.position);
    }

private:
    // Asked for at each event and not kept, so the panel can exist before a level does; null means
    // there is no level or it has no player controller.
    static PlayerController* Player() {
        Level* level = Level::Instance();
        return level ? level->GetPlayerController() : nullptr;
    }
};

// The bomb button's stand-in: loads the next volley with a bomb and says so.
class SandboxBombButton final : public Cloneable<SandboxBombButton> {
public:
    Event<> OnAbilityUse;
    // Applies the bomb ability to the player before ArrowChange, so the change of arrows comes
    // after the ability has taken effect. The event is raised on every press, even when there was
    // no ability to apply, so a listener must not take it as proof of a loaded bomb.
    void Use() {
        Level* level = Level::Instance();
        PlayerController* player = level ? level->GetPlayerController() : nullptr;
        if (player && player->BombAbility()) {
            player->BombAbility()->Apply(*player);
            player->ArrowChange();
        }
        OnAbilityUse.Raise();
    }
};

// Sets up the progress, then the battle, then a small game screen of its own with just a touch
// panel and a bomb button, and lastly the tutorial over them.
void BuildTutorialScene(Scene& scene, int levelIndex) {
    UseSandboxStore();
    // Written after the sandbox store is in use, so the player's own progress keeps its level, and
    // before the battle is built for that level.
    Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, levelIndex);
    if (levelIndex == UITutorial::ABILITY_LEVEL)
        Preferences::SetInt(Vantrel::StoredKeys::BOMBS_ABILITY, 0);
    BuildBattleScene(scene, {.developerAids = false});

    RectTransform& canvas = CreateUiObject("Game Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    RectTransform& screen = CreateUiObject("Game Screen", canvas);
    screen.Stretch();
    // Created before the bomb button, which makes it the earlier sibling: the button lies over it
    // and takes its own presses instead of starting a drag.
    RectTransform& touch = CreateUiObject("Touch Panel", screen);
    touch.Stretch();
    // Fully transparent, yet still an image for the pointer to hit; without it the panel would
    // have nothing to catch drags with.
    touch.Owner().AddComponent<Image>().SetColor(Vector4(0));
    touch.Owner().AddComponent<SandboxTouchPanel>();

    RectTransform& bomb = CreateUiObject("Bomb Button", screen);
    // Both anchors are the bottom right corner, so the offset below moves the button 160 in from
    // the right and 200 up, whatever the screen's size.
    bomb.SetAnchors(Vector2(1, 0), Vector2(1, 0));
    bomb.SetSizeDelta(Vector2(200));
    bomb.SetAnchoredPosition(Vector2(-160, 200));
    Image& disc = bomb.Owner().AddComponent<Image>();
    Button& press = bomb.Owner().AddComponent<Button>();
    UiLook::StyleButton(disc, press, UiLook::Orange());
    popup_widgets::Picture(bomb, "bomb", Vector2(0.5f, 0.55f), Vector2(150));
    auto& ability = bomb.Owner().AddComponent<SandboxBombButton>();
    // The reference holds because the ability sits on the same object as the button that calls it.
    press.onClick.AddListener([&ability] { ability.Use(); });

    UITutorial& tutorial = BuildTutorial(screen, &touch.Owner(), &bomb);
    tutorial.WatchAbilityUse(ability.OnAbilityUse);
    // Started last, so the touch panel, the bomb button and the tutorial already exist when the
    // first turn comes.
    if (Level* level = Level::Instance())
        level->StartLevel();
}

}  // namespace

BOWSIEGE_SANDBOX(menu, "the upgrade menu that opens every battle, with its settings button",
                 BuildSandboxBattle);
// No kind is given, which is what brings up the launcher.
BOWSIEGE_SANDBOX(popups, "the battle's popups over the menu, opened from a list",
                 [](Scene& s) { BuildPopupsScene(s, std::nullopt); });
BOWSIEGE_SANDBOX(popup_chest, "the chest's reward popup over the menu",
                 [](Scene& s) { BuildPopupsScene(s, PopupKind::Chest); });
BOWSIEGE_SANDBOX(popup_bomb, "the bomb offer for a rewarded video over the menu",
                 [](Scene& s) { BuildPopupsScene(s, PopupKind::Bomb); });
BOWSIEGE_SANDBOX(popup_rateus, "the rate-us popup over the menu",
                 [](Scene& s) { BuildPopupsScene(s, PopupKind::RateUs); });
BOWSIEGE_SANDBOX(popup_consent, "the consent popup over the menu",
                 [](Scene& s) { BuildPopupsScene(s, PopupKind::Consent); });
BOWSIEGE_SANDBOX(popup_settings, "the settings popup over the menu",
                 [](Scene& s) { BuildPopupsScene(s, PopupKind::Settings); });
BOWSIEGE_SANDBOX(loading,
                 "the loading screen; its consent popup comes when the ad service asks, after 3 s",
                 BuildLoadingScene);
BOWSIEGE_SANDBOX(tutorial, "the first level's aiming hint at every player turn",
                 [](Scene& s) { BuildTutorialScene(s, UITutorial::AIM_LEVEL); });
// Picking the ability level also sets the stored bomb count to zero before the battle is built.
BOWSIEGE_SANDBOX(tutorial_bomb, "the second level: use the bomb, then a ready-made shot",
                 [](Scene& s) { BuildTutorialScene(s, UITutorial::ABILITY_LEVEL); });

}  // namespace bowsiege
