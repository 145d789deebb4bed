#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Vantrel {

// Marks a static operation without arguments as a debug operation and gives
// its button text.
class DebugMethodAttribute {
public:
    explicit DebugMethodAttribute(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// A static operation without arguments, with the name it has in code.
struct DebugMethod {
    std::string name;
    void (*function)() = nullptr;
};

// Debug operations registered by the code that owns them (see DEBUG_METHOD).
class DebugMethods {
public:
    struct Entry {
        DebugMethod method;
        DebugMethodAttribute attribute;
    };
    static bool Register(DebugMethod method, DebugMethodAttribute attribute);
    static const std::vector<Entry>& All();
};

// Builds, at run time, a column of buttons in the top-left corner of its
// canvas; each runs one debug operation. Grey labels may sit between them.
// The buttons are finger-sized (48 points on a phone held upright) with text
// that stays readable on a small window. F1 or the backquote key hides and
// shows the column on a desktop, a three-finger tap on a phone.
class DebugMenu final : public engine::Cloneable<DebugMenu> {
public:
    // Interface units at the 1080-wide reference.
    static constexpr float COLUMN_WIDTH = 540;
    static constexpr float BUTTON_HEIGHT = 144;
    static constexpr float LABEL_HEIGHT = 96;
    static constexpr float SPACING = 16;
    static constexpr int BUTTON_FONT_SIZE = 52;
    static constexpr int LABEL_FONT_SIZE = 44;
    static constexpr int TOGGLE_FINGERS = 3;

    void AddMethod(const DebugMethod& method, const DebugMethodAttribute& attribute);
    void AddLabel(const std::string& label);
    // Removes the buttons; labels and the column stay.
    void Clear();
    // Adds a button for every registered debug operation, in registration order.
    void AddRegisteredMethods();

    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    engine::SceneObject* MethodsGroup() const { return methodsGroup.Get(); }
    const std::vector<engine::Ref<engine::SceneObject>>& Widgets() const { return widgets; }

protected:
    void Update() override;

private:
    void CreateMethodsGroup();
    bool ToggleAsked();

    engine::Ref<engine::SceneObject> methodsGroup;
    std::vector<engine::Ref<engine::SceneObject>> widgets;
    bool visible_ = true;
    bool fingersCounted_ = false;  // this touch already toggled; waits for every finger to lift
};

}  // namespace Vantrel

// Registers a static debug operation with its button text, beside its definition:
// DEBUG_METHOD(Level, DebugWin, "Win");
#define DEBUG_METHOD(CLASS, METHOD, TEXT)                                                  \
    static const bool debug_method_registered_##CLASS##_##METHOD =                         \
        ::Vantrel::DebugMethods::Register(::Vantrel::DebugMethod{#METHOD, &CLASS::METHOD}, \
                                          ::Vantrel::DebugMethodAttribute(TEXT))
