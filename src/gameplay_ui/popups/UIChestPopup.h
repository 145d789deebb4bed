#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

class Level;

// The chest's reward: one bomb, claimed with the popup's button. No turn
// starts while it is open.
class UIChestPopup final : public engine::Cloneable<UIChestPopup, UIPopup> {
public:
    float scaleTime = 0.3f;
    engine::Ref<Level> level;

    void Show(std::function<void()> onClose);
    // The claim button.
    void Remove();

    // The reward itself, for the opener's close handler: one more stored bomb,
    // made durable at once.
    static void GrantChestReward();

protected:
    void Awake() override;

private:
    std::function<void()> onClose;
};

}  // namespace Bowsiege
