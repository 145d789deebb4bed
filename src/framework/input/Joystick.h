#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/input/InputPanel.h"

namespace engine {
class Camera;
}

namespace Vantrel {

// An on-screen stick that shows the first InputPanel's input: the knob
// (`handle`) moves inside the base (`background`), reaching its edge at an
// input of `sensifity`. The set-up runs when the component is created, so pass
// the two rectangles to the constructor, or build the object inactive and set
// them before activating it.
class Joystick : public engine::Cloneable<Joystick> {
public:
    explicit Joystick(engine::RectTransform* background = nullptr,
                      engine::RectTransform* handle = nullptr);

    // The input that puts the knob on the base's edge.
    float sensifity = 1;
    engine::Ref<engine::RectTransform> handle;

    engine::RectTransform* Background() const { return background.Get(); }
    void SetBackground(engine::RectTransform* rect) {
        background = engine::Ref<engine::RectTransform>(rect);
    }
    InputPanel* GetInputPanel() const { return inputPanel.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnDisableInput() {}
    virtual void OnEnableInput() {}
    virtual void OnBeginDrag(engine::PointerEventData& eventData) {}
    virtual void OnUpdateInput(engine::Vector2 input);
    virtual void OnEndDrag(engine::PointerEventData& eventData);
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;

    engine::Ref<engine::RectTransform> background;
    engine::Ref<InputPanel> inputPanel;
    engine::Ref<engine::RectTransform> baseRect;
    const engine::Camera* cam = nullptr;

private:
    std::vector<engine::EventToken> tokens_;
};

// A joystick that appears where the finger first touches and hides when it lifts.
class FloatingJoystick final : public engine::Cloneable<FloatingJoystick, Joystick> {
public:
    using Cloneable::Cloneable;

protected:
    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDisableInput() override;
};

}  // namespace Vantrel
