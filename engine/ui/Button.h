#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// The tints of a widget's states, multiplied into its target graphic.
struct ColorBlock {
    Vector4 normalColor{1, 1, 1, 1};
    Vector4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Vector4 pressedColor{0.784f, 0.784f, 0.784f, 1};
    Vector4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
};

// A widget the pointer can press: tracks hover and press and tints its target
// graphic (the graphic on its own object unless set) by its state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    State CurrentState() const;
    // While pressed, the widget and everything on it are drawn this many
    // interface units lower: a button sinks onto its darker bottom edge.
    float PressDepth() const { return pressDepth_; }
    void SetPressDepth(float units) { pressDepth_ = units; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyTint(bool instant);

private:
    bool interactable_ = true;
    float pressDepth_ = 0;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Vector4 fadeFrom_{1};
    Vector4 fadeTo_{1};
    float fadeTime_ = 0;
    bool fading_ = false;
};

// Runs its press listeners when clicked while interactable.
class Button final : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code, with the same checks as the pointer's.
    void Press();
};

}  // namespace engine
