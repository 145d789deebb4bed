#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

union SDL_Event;

namespace engine {

// Key codes share their values with SDL's key symbols, so any SDL key can be asked for.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    BackQuote = '`',
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    F1 = 0x4000003A,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Right = 0x4000004F,
    Left = 0x40000050,
    Down = 0x40000051,
    Up = 0x40000052,
    LeftShift = 0x400000E1,
    // A phone's back button.
    Back = 0x4000010E,
};

// The mouse is one finger with this id; touch fingers get small ids from 0 up.
inline constexpr int MOUSE_POINTER_ID = -1;

// One finger (or the mouse) as the interface sees it during a frame.
// Positions are screen pixels, origin bottom-left, y up.
struct Pointer {
    int id = MOUSE_POINTER_ID;
    Vector2 position{0};
    Vector2 previousPosition{0};  // where it was at the start of the previous frame
    bool pressed = false;         // held at the end of this frame's input
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool IsMouse() const { return id == MOUSE_POINTER_ID; }
    Vector2 Delta() const { return position - previousPosition; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// Keyboard, mouse and touch of one world. Events arrive between frames (from the
// window's event pump or from tests); BeginFrame makes them this frame's input.
class InputSystem final : public WorldSystem {
public:
    explicit InputSystem(World& world);

    void BeginFrame() override;

    // Feeding. Window coordinates of SDL events are converted to screen pixels.
    void HandleEvent(const SDL_Event& event);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    // The mouse left the window: it no longer hovers anything.
    void MouseLeft();
    void Scroll(Vector2 delta);
    void SetScreenSize(int width, int height);

    // Reading (this frame).
    bool GetKey(KeyCode key) const { return frame_.held.count(int32_t(key)) > 0; }
    bool GetKeyDown(KeyCode key) const { return frame_.down.count(int32_t(key)) > 0; }
    bool GetKeyUp(KeyCode key) const { return frame_.up.count(int32_t(key)) > 0; }
    const std::vector<Pointer>& Pointers() const { return frame_.pointers; }
    const Pointer* FindPointer(int id) const;
    // Turns of the wheel this frame: +y away from the user, +x to the right.
    Vector2 ScrollDelta() const { return frame_.scroll; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

private:
    struct State {
        std::unordered_set<int32_t> held, down, up;
        std::vector<Pointer> pointers;
        Vector2 scroll{0};
    };
    Pointer& PendingPointer(int id, Vector2 position);
    int FingerId(int64_t sdlFinger, bool allocate);

    State pending_;
    State frame_;
    std::unordered_map<int64_t, int> fingerIds_;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
};

// The current world's input, in the shape game code expects.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Touch fingers only; the mouse is read below.
    static int TouchCount();
    static Touch GetTouch(int index);
    static Vector2 MousePosition();
    // Button 0 only: the mouse is one finger.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace engine
