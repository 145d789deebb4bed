/*
 * Turns SDL events into input that holds steady for a whole frame. HandleEvent and the small
 * handlers it calls write only to `pending_`; BeginFrame copies that into `frame_`, and the mouse
 * queries at the end read the copy through FindPointer. An event therefore becomes visible at the
 * next BeginFrame, and nothing changes midway through game code. Mouse and fingers share one
 * pointer list, with positions in pixels measured from the bottom left.
 */
#include "engine/input/Input.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>

namespace engine {

InputSystem::InputSystem(World&) {}

// Copies first and resets afterwards, so each press, release and scroll shows up in exactly one
// frame. Held keys and pressed pointers are left in `pending_` and carry over until their release
// arrives.
void InputSystem::BeginFrame() {
    frame_ = pending_;
    pending_.down.clear();
    pending_.up.clear();
    pending_.scroll = Vector2(0);
    // A lifted finger lives for the frame that reports its release; the mouse stays.
    std::erase_if(pending_.pointers, [](const Pointer& p) { return !p.pressed && !p.IsMouse(); });
    for (Pointer& p : pending_.pointers) {
        // Movement is measured from here, so several moves before the next frame add up to one
        // delta.
        p.previousPosition = p.position;
        p.pressedThisFrame = p.releasedThisFrame = false;
    }
}

// The result points into `frame_`, so it must not be kept past the next BeginFrame.
const Pointer* InputSystem::FindPointer(int id) const {
    for (const Pointer& p : frame_.pointers)
        if (p.id == id)
            return &p;
    return nullptr;
}

// `position` is used only for a pointer that is new; an existing one keeps its own, and callers
// assign it themselves. The reference is good until the list next grows or shrinks.
Pointer& InputSystem::PendingPointer(int id, Vector2 position) {
    for (Pointer& p : pending_.pointers)
        if (p.id == id)
            return p;
    Pointer p;
    p.id = id;
    p.position = p.previousPosition = position;
    pending_.pointers.push_back(p);
    return pending_.pointers.back();
}

void InputSystem::KeyDown(KeyCode key) {
    // The insert succeeds only for a key not already held, so a repeated down event can't report a
    // second press. A key tapped between two frames ends up in both `down` and `up`, though no
    // longer in `held`.
    if (pending_.held.insert(int32_t(key)).second)
        pending_.down.insert(int32_t(key));
}

void InputSystem::KeyUp(KeyCode key) {
    if (pending_.held.erase(int32_t(key)))
        pending_.up.insert(int32_t(key));
}

void InputSystem::PointerDown(int id, Vector2 position) {
    Pointer& p = PendingPointer(id, position);
    p.position = position;
    // A second press of a pointer already down only moves it.
    if (p.pressed)
        return;
    p.pressed = true;
    p.pressedThisFrame = true;
}

void InputSystem::PointerMove(int id, Vector2 position) {
    // A finger exists only while it touches; the mouse hovers.
    if (id != MOUSE_POINTER_ID) {
        auto it = std::find_if(pending_.pointers.begin(), pending_.pointers.end(),
                               [&](const Pointer& p) { return p.id == id; });
        if (it == pending_.pointers.end())
            return;
    }
    PendingPointer(id, position).position = position;
}

void InputSystem::PointerUp(int id, Vector2 position) {
    auto it = std::find_if(pending_.pointers.begin(), pending_.pointers.end(),
                           [&](const Pointer& p) { return p.id == id; });
    // A release without a known press is ignored.
    if (it == pending_.pointers.end() || !it->pressed)
        return;
    it->position = position;
    // The entry stays in the list so that the next frame can see the release; BeginFrame drops a
    // finger after copying it.
    it->pressed = false;
    it->releasedThisFrame = true;
}

// A pressed mouse is kept, so a drag that leaves the window goes on and its release still finds
// the pointer.
void InputSystem::MouseLeft() {
    std::erase_if(pending_.pointers, [](const Pointer& p) { return p.IsMouse() && !p.pressed; });
}

void InputSystem::Scroll(Vector2 delta) {
    pending_.scroll += delta;
}

void InputSystem::SetScreenSize(int width, int height) {
    // At least 1 each way, so the size is never zero or negative, whatever the window reports.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

int InputSystem::FingerId(int64_t sdlFinger, bool allocate) {
    auto it = fingerIds_.find(sdlFinger);
    if (it != fingerIds_.end())
        return it->second;
    // Negative, so callers can tell an unknown finger by testing `id >= 0`.
    if (!allocate)
        return -2;
    // The smallest id no finger holds, as phones number their touches.
    int id = 0;
    // With ids 0, 1 and 2 in use and 1 lifted, the next finger gets 1.
    while (
        std::any_of(fingerIds_.begin(), fingerIds_.end(), [&](auto& f) { return f.second == id; }))
        ++id;
    fingerIds_[sdlFinger] = id;
    return id;
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    // SDL counts y downwards from the top: in a window 600 high, y = 100 becomes 500.
    auto fromWindow = [&](float x, float y) { return Vector2(x, float(screenHeight_) - y); };
    // Touch coordinates arrive as fractions of the window: (0.25, 0.25) at 800 by 600 becomes
    // (200, 450).
    auto fromTouch = [&](float x, float y) {
        return Vector2(x * float(screenWidth_), (1.0f - y) * float(screenHeight_));
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat)
                KeyDown(KeyCode(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            KeyUp(KeyCode(e.key.keysym.sym));
            break;
        // Touches also arrive as mouse events from SDL; those are left to the touch events.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PointerMove(MOUSE_POINTER_ID, fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerDown(MOUSE_POINTER_ID, fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerUp(MOUSE_POINTER_ID, fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // The wheel acts where the mouse is, even before it has moved in the window.
                PointerMove(MOUSE_POINTER_ID,
                            fromWindow(float(e.wheel.mouseX), float(e.wheel.mouseY)));
                // Fractions of a turn come from touchpads; "natural" scrolling is undone.
                float way = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Scroll(Vector2(e.wheel.preciseX, e.wheel.preciseY) * way);
            }
            break;
        case SDL_FINGERDOWN:
            PointerDown(FingerId(int64_t(e.tfinger.fingerId), true),
                        fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION: {
            int id = FingerId(int64_t(e.tfinger.fingerId), false);
            if (id >= 0)
                PointerMove(id, fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerId(int64_t(e.tfinger.fingerId), false);
            if (id >= 0)
                PointerUp(id, fromTouch(e.tfinger.x, e.tfinger.y));
            // Erased only after PointerUp, which needs the id; from here on a new finger may take
            // it.
            fingerIds_.erase(int64_t(e.tfinger.fingerId));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                SetScreenSize(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                MouseLeft();
            break;
        default:
            break;
    }
}

namespace {
// Needs a current world; the input system is created on the first call if nothing has asked for it
// yet.
InputSystem& Current() {
    return World::Current().System<InputSystem>();
}
const Pointer* Mouse() {
    return Current().FindPointer(MOUSE_POINTER_ID);
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return Current().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Current().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Current().GetKeyUp(key);
}

int Input::TouchCount() {
    int n = 0;
    for (auto& p : Current().Pointers()) n += p.IsMouse() ? 0 : 1;
    return n;
}

Touch Input::GetTouch(int index) {
    for (auto& p : Current().Pointers()) {
        if (p.IsMouse())
            continue;
        // Counts down over the fingers only. With the mouse and fingers A and B listed, index 1
        // skips the mouse, drops to 0 at A and returns B. An index past the last finger gives a
        // default Touch.
        if (index-- > 0)
            continue;
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        t.deltaPosition = p.Delta();
        t.phase = p.pressedThisFrame        ? TouchPhase::Began
                  : p.releasedThisFrame     ? TouchPhase::Ended
                  : p.Delta() != Vector2(0) ? TouchPhase::Moved
                                            : TouchPhase::Stationary;
        return t;
    }
    return Touch{};
}

Vector2 Input::MousePosition() {
    const Pointer* m = Mouse();
    return m ? m->position : Vector2(0);
}

bool Input::GetMouseButton(int button) {
    const Pointer* m = Mouse();
    // A click pressed and released between two frames is no longer `pressed`, but still counts as
    // held for the one frame that reports it. Buttons other than 0 are always false, as
    // HandleEvent passes on only the left one.
    return button == 0 && m && (m->pressed || (m->releasedThisFrame && m->pressedThisFrame));
}
bool Input::GetMouseButtonDown(int button) {
    const Pointer* m = Mouse();
    return button == 0 && m && m->pressedThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    const Pointer* m = Mouse();
    return button == 0 && m && m->releasedThisFrame;
}

int Screen::Width() {
    return Current().ScreenWidth();
}
int Screen::Height() {
    return Current().ScreenHeight();
}

}  // namespace engine
