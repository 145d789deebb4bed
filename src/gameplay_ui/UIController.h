#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Singleton.h"
#include "gameplay_ui/UIScreen.h"

namespace Bowsiege {

// The battle scene's interface: shows exactly one screen at a time (the menu, the
// game screen, the win or lose screen) as the level moves on, and opens popups
// over it behind one shared blocker. Its object carries the canvas group that
// hides the whole interface.
class UIController final
    : public engine::Cloneable<UIController, Vantrel::SingletonMono<UIController>> {
public:
    // One template per screen class.
    std::vector<engine::Ref<UIScreen>> screenPrefabs;
    // Covers the screen while a popup is open; a child of the controller.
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

    // +1000 coins, and a refreshed menu if one is shown.
    static void DebugMoney();
    // Hides the interface, or shows it again.
    static void DebugSwitchInterface();

protected:
    void Awake() override;

private:
    void ShowScreen(const UIScreen& prefab);
    void Level_OnLevelStarted();
    void Level_OnLevelLose();
    void Level_OnLevelWin();

    engine::Ref<UIScreen> activeScreen;
};

}  // namespace Bowsiege
