#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputSystem;

// What the back key does: Escape on a desktop, the back button on a phone.
// Open popups and screens push a handler and remove it when they close; back
// runs the one pushed last, so it closes the top popup, then leaves the screen
// under it (or pauses the battle). With no handler it asks whether to quit.
class BackNavigation final : public WorldSystem {
public:
    using Handler = std::function<void()>;

    explicit BackNavigation(World& world);

    // Returns the id that removes the handler again.
    int Push(Handler handler);
    void Remove(int id);
    size_t Depth() const { return handlers_.size(); }

    // One press of back.
    void Back();
    bool QuitQuestionOpen() const { return bool(quitQuestion_); }

    // Reads the back keys of this frame's input.
    void BeginFrame() override;

private:
    struct Entry {
        int id;
        Handler handler;
    };
    World& world_;
    InputSystem& input_;
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    Ref<SceneObject> quitQuestion_;
};

// On a popup's or a screen's root: while it is enabled and active in the
// hierarchy, back runs `onBack` (which closes the popup, leaves the screen or
// pauses the battle) rather than anything opened before it.
class BackHandler final : public Cloneable<BackHandler> {
public:
    UiEvent<> onBack;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int id_ = 0;
};

}  // namespace engine
