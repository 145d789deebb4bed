/*
 * Collects debug operations in a registry and turns them into a column of buttons. Registering
 * only stores an entry; buttons appear when AddRegisteredMethods or AddMethod is called on a menu.
 * The column is created by the first button or label, and visible_ is kept apart from it, so the
 * menu can be hidden before the column exists. Update polls the keys and touches that flip that
 * flag.
 */
#include "src/framework/debug/DebugMenu.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantrel {

using engine::RectTransform;
using engine::Vector2;

namespace {
std::vector<DebugMethods::Entry>& Registry() {
    // Created on the first call, so registrations made by static initialisers in other source
    // files work whatever order those files initialise in.
    static std::vector<DebugMethods::Entry> entries;
    return entries;
}

// A child that fills its parent, with a centred black label.
void AddLabelText(RectTransform& parent, const char* name, const std::string& text, int fontSize) {
    RectTransform& rect = engine::CreateUiObject(name, parent);
    // Anchors on opposite corners with zero offsets make the label follow its parent's size.
    rect.SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect.SetOffsetMin(Vector2(0));
    rect.SetOffsetMax(Vector2(0));
    auto& label = rect.Owner().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetFontSize(fontSize);
    label.SetFont(engine::Font::Builtin("Arial.ttf"));
    label.SetColor(engine::Color(0, 0, 0, 1));
}
}  // namespace

bool DebugMethods::Register(DebugMethod method, DebugMethodAttribute attribute) {
    Registry().push_back(Entry{std::move(method), std::move(attribute)});
    // The result carries no information; it gives DEBUG_METHOD a value to initialise a static
    // with, and that initialisation is what runs the registration.
    return true;
}

const std::vector<DebugMethods::Entry>& DebugMethods::All() {
    return Registry();
}

void DebugMenu::CreateMethodsGroup() {
    if (methodsGroup)
        return;
    RectTransform& rect = engine::CreateUiObject("Methods", &GetTransform());
    auto& layout = rect.Owner().AddComponent<engine::VerticalLayoutGroup>();
    layout.SetSpacing(SPACING);
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto& fitter = rect.Owner().AddComponent<engine::ContentSizeFitter>();
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    // The zero height is only a start: the fitter sets it from the children.
    rect.SetSizeDelta(Vector2(COLUMN_WIDTH, 0));
    rect.SetPivot(Vector2(0, 1));
    rect.SetAnchorMin(Vector2(0, 1));
    rect.SetAnchorMax(Vector2(0, 1));
    rect.SetAnchoredPosition(Vector2(30, -30));
    methodsGroup = engine::Ref<engine::SceneObject>(&rect.Owner());
    // A column first built while the menu is hidden must start hidden too.
    rect.Owner().SetActive(visible_);
}

void DebugMenu::AddMethod(const DebugMethod& method, const DebugMethodAttribute& attribute) {
    CreateMethodsGroup();
    RectTransform& rect = engine::CreateUiObject(method.name, &methodsGroup->GetTransform());
    rect.Owner().AddComponent<engine::Image>();
    auto& element = rect.Owner().AddComponent<engine::LayoutElement>();
    element.SetPreferredWidth(COLUMN_WIDTH);
    element.SetPreferredHeight(BUTTON_HEIGHT);
    AddLabelText(rect, "Name", attribute.Name(), BUTTON_FONT_SIZE);
    auto& button = rect.Owner().AddComponent<engine::Button>();
    // The listener copies the bare pointer, because the method passed in may be gone by the time
    // the button is clicked.
    void (*function)() = method.function;
    button.onClick.AddListener([function] {
        if (function)
            function();
    });
    // Only buttons are recorded here, which is why Clear leaves the labels standing.
    widgets.emplace_back(&rect.Owner());
}

void DebugMenu::AddLabel(const std::string& label) {
    CreateMethodsGroup();
    RectTransform& rect = engine::CreateUiObject("Label", &methodsGroup->GetTransform());
    rect.Owner().AddComponent<engine::Image>().SetColor(engine::Color(0.75f, 0.75f, 0.75f, 1));
    auto& element = rect.Owner().AddComponent<engine::LayoutElement>();
    element.SetPreferredWidth(COLUMN_WIDTH);
    element.SetPreferredHeight(LABEL_HEIGHT);
    AddLabelText(rect, "Text", label, LABEL_FONT_SIZE);
}

void DebugMenu::Clear() {
    // A button may already have been destroyed elsewhere, so its reference is tested first.
    for (auto& widget : widgets)
        if (widget)
            GetWorld().Destroy(*widget);
    widgets.clear();
}

void DebugMenu::SetVisible(bool visible) {
    visible_ = visible;
    if (methodsGroup)
        methodsGroup->SetActive(visible);
}

bool DebugMenu::ToggleAsked() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::F1) || Input::GetKeyDown(KeyCode::BackQuote))
        return true;
    int fingers = Input::TouchCount();
    // The latch opens only at zero fingers. Touch counts of 3, 2, 3 toggle once; 3, 0, 3 toggle
    // twice.
    if (fingers == 0)
        fingersCounted_ = false;
    if (fingers < TOGGLE_FINGERS || fingersCounted_)
        return false;
    fingersCounted_ = true;
    return true;
}

void DebugMenu::Update() {
    if (ToggleAsked())
        SetVisible(!visible_);
}

void DebugMenu::AddRegisteredMethods() {
    for (const auto& entry : DebugMethods::All()) AddMethod(entry.method, entry.attribute);
}

}  // namespace Vantrel
