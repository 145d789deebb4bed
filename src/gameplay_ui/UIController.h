#pragma once

#include <array>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Singleton.h"
#include "gameplay_ui/UIScreen.h"
#include "gameplay_ui/popups/UIBombPopup.h"
#include "gameplay_ui/popups/UIChestPopup.h"
#include "gameplay_ui/popups/UIGDPRPopup.h"
#include "gameplay_ui/popups/UIPausePopup.h"
#include "gameplay_ui/popups/UIRateUsPopup.h"
#include "gameplay_ui/popups/UISettingsPopup.h"

namespace Vantrel {
class AdvertisementManager;
class ProposalManager;
}  // namespace Vantrel

namespace Bowsiege {

class Level;

// The battle scene's interface: shows exactly one screen at a time (the menu, the
// game screen, the win or lose screen) as the level moves on, and opens popups
// over it behind one shared blocker. Its object carries the canvas group that
// hides the whole interface.
class UIController final
    : public engine::Cloneable<UIController, Vantrel::SingletonMono<UIController>> {
public:
    // One template per screen class.
    std::vector<engine::Ref<UIScreen>> screenPrefabs;
    // Popup templates, one per kind.
    engine::Ref<UIChestPopup> chestPopupPrefab;
    engine::Ref<UIBombPopup> bombPopupPrefab;
    engine::Ref<UIRateUsPopup> rateUsPopupPrefab;
    engine::Ref<UIGDPRPopup> gdprPopupPrefab;
    engine::Ref<UISettingsPopup> settingsPopupPrefab;
    engine::Ref<UIPausePopup> pausePopupPrefab;
    // Covers the screen while any popup is open; a child of the controller.
    engine::Ref<engine::SceneObject> popupBlock;

    // Whether the interface is drawn; kept across scene loads (a debug switch).
    static inline bool uiActive = true;

    // Replaces the active screen by a copy of T's template (exactly T, not a
    // subclass); without one the screen stays.
    template <class T>
    void SwitchScreenTo() {
        for (const auto& prefab : screenPrefabs)
            if (prefab && typeid(*prefab) == typeid(T)) {
                ShowScreen(*prefab);
                return;
            }
    }
    UIScreen* ActiveScreen() const { return activeScreen.Get(); }

    // The bomb offer; `onClaim` grants the bomb once the video paid out.
    void ShowBombPopup(std::function<void()> onClaim);
    // The menu's settings button.
    void ShowSettings();
    // The consent popup, whenever the ad service asks for it.
    void ShowGDPRPopup();
    // Back during the battle: the battle stands still under the pause popup until
    // Resume; `inputPanel` (may be null) takes no drags meanwhile.
    void ShowPause(engine::Component* inputPanel);

    // The popups open now, one slot per kind (null when that kind is not open).
    UIChestPopup* ChestPopup() const { return chestPopup.Get(); }
    UIBombPopup* BombPopup() const { return bombPopup.Get(); }
    UIRateUsPopup* RateUsPopup() const { return rateUsPopup.Get(); }
    UIGDPRPopup* GdprPopup() const { return gdprPopup.Get(); }
    UISettingsPopup* SettingsPopup() const { return settingsPopup.Get(); }
    UIPausePopup* PausePopup() const { return pausePopup.Get(); }

    // +1000 coins, and a refreshed menu if one is shown.
    static void DebugMoney();
    // Hides the interface, or shows it again.
    static void DebugSwitchInterface();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowScreen(const UIScreen& prefab);
    void Level_OnLevelStarted();
    void Level_OnLevelLose();
    void Level_OnLevelWin();
    void Level_OnChestDestroyed();
    void ProposalManager_OnRateUsRequested();

    // Puts the blocker over the screen and a copy of `prefab` over the blocker,
    // in `slot`; null (and nothing opened) while that kind is already open, so
    // a second request cannot orphan the first popup.
    template <class T>
    T* OpenPopup(const engine::Ref<T>& prefab, engine::Ref<T>& slot) {
        if (!prefab || slot)
            return nullptr;
        RaiseBlocker();
        slot = &engine::Instantiate(*prefab, &GetTransform());
        return slot.Get();
    }
    template <class T>
    void ClosePopup(engine::Ref<T>& slot) {
        if (slot)
            engine::Destroy(slot->Owner());
        slot = nullptr;
        SettleBlocker();
    }
    void RaiseBlocker();
    // Off once no popup is open; otherwise kept just under the popups still open.
    void SettleBlocker();
    void RefreshGameScreenAbilities();

    engine::Ref<UIScreen> activeScreen;
    engine::Ref<UIChestPopup> chestPopup;
    engine::Ref<UIBombPopup> bombPopup;
    engine::Ref<UIRateUsPopup> rateUsPopup;
    engine::Ref<UIGDPRPopup> gdprPopup;
    engine::Ref<UISettingsPopup> settingsPopup;
    engine::Ref<UIPausePopup> pausePopup;
    engine::Ref<Level> level;
    engine::Ref<Vantrel::ProposalManager> proposals;
    engine::Ref<Vantrel::AdvertisementManager> ads;
    // OnLevelStarted, OnLevelLose, OnLevelWin, OnChestDestroyed.
    std::array<engine::EventToken, 4> levelTokens{};
    engine::EventToken rateUsToken = 0;
    engine::EventToken gdprRequestedToken = 0;
};

}  // namespace Bowsiege
