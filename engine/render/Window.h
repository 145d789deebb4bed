#pragma once

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Bowsiege";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
};

// An SDL window with an OpenGL 3.3 core context. Under
// SDL_VIDEODRIVER=offscreen SDL renders through EGL with no display server.
class Window {
public:
    // nullptr with the reason in `error` when SDL or GL are not available.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    void DrawableSize(int& width, int& height) const;
    void Swap();
    bool PollEvent(SDL_Event& event);
    // Blocks until an event is waiting (true) or the time is up (false); takes none.
    bool WaitForEvent(int timeoutMilliseconds);
    // "x11", "wayland", "offscreen", ...
    std::string VideoDriver() const;
    std::string GlDescription() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
