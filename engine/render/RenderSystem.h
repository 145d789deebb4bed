#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/FrameData.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

union SDL_Event;

namespace engine {

class Camera;
class Light;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
struct UiDrawData;

// The renderer of one world. It starts with the null backend (nothing is
// drawn, everything is counted); OpenWindow switches to a window with GL.
// Each frame, in the world's Render phase, it moves trails and particles on;
// in the Present phase it builds the draw list of every camera, then draws it
// followed by the interface's draw data, and shows the frame.
class RenderSystem final : public WorldSystem {
public:
    static constexpr int BACKGROUND_FRAME_RATE = 10;
    // The longest a suspended world waits for a window event before it looks again.
    static constexpr int SUSPENDED_WAIT_MS = 1000;

    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // Opens the window (or, under SDL_VIDEODRIVER=offscreen, a surface
    // without a display) and draws with GL from now on. False, with the
    // reason in the log, when that is not possible; the null backend stays.
    bool OpenWindow(const WindowOptions& options = {});
    bool HasWindow() const { return window_ != nullptr; }
    Window* GetWindow() const { return window_.get(); }
    const RenderBackend& Backend() const { return *backend_; }
    // Window events go here (the input system's HandleEvent); quit, close,
    // focus and minimise events are handled by the render system as well.
    // Unfocused, the game runs on at BACKGROUND_FRAME_RATE; minimised, the
    // world is suspended (nothing runs or draws) until the window comes back.
    // Either way components get OnApplicationPause, once.
    void SetEventHandler(std::function<void(const SDL_Event&)> handler) {
        eventHandler_ = std::move(handler);
    }

    // A headless game: with no window nobody sees a frame, so none is built (the
    // interface draws none either). Off, the null backend still gets every frame's
    // draw list, for whoever inspects it.
    void SetHeadless(bool headless) { headless_ = headless; }
    // Whether this frame's draw list is built and drawn.
    bool BuildsFrames() const { return window_ || !headless_; }

    // Drawn after the scene every frame; must outlive its use (nullptr: none).
    void SetUiDrawData(const UiDrawData* data) { ui_ = data; }

    ShaderParameters& Globals() { return globals_; }

    // Screen size in pixels: the window's drawable size, or what was set for the null backend.
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    void SetScreenSize(int width, int height);

    // Off: every renderer is its own draw call (the slow baseline of the benchmark).
    void SetInstancing(bool on) { instancing_ = on; }
    bool Instancing() const { return instancing_; }

    // Writes the last drawn frame as a PNG file. False, with the reason in
    // the log, when nothing was drawn (the null backend draws nothing).
    bool SaveScreenshot(const std::string& path);
    // The last drawn frame, RGBA8 rows top to bottom.
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    const FrameStats& LastFrameStats() const { return frame_.stats; }
    // Frames drawn and shown so far.
    int64_t PresentedFrames() const { return presentedFrames_; }
    const FrameData& LastFrame() const { return frame_; }

    // Default materials, one of each per world.
    const MaterialPtr& DefaultMaterial(ShaderKind shader, BlendMode blend);

    // One shared mesh of each primitive shape, so that primitives batch together.
    const MeshPtr& PrimitiveMesh(PrimitiveType type);

    // Cameras in drawing order.
    const std::vector<Camera*>& Cameras();

    // WorldSystem.
    void BeginFrame() override;
    void Render() override;
    void Present() override;
    void WaitWhileSuspended() override;

    // The parts of a frame, public for the benchmark: moving trails and
    // particles on, building the draw list, handing it to the backend, and
    // showing the result in the window.
    void Advance();
    void BuildFrame();
    void DrawFrame();
    void ShowFrame();
    RenderBackend& Backend() { return *backend_; }

    // Registration by the components as they are enabled and disabled.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

private:
    struct BatchKey {
        const void* a;
        const void* b;
        int c;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            size_t h = std::hash<const void*>()(k.a);
            h ^= std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h ^ (size_t(k.c) * 0x85ebca6bull);
        }
    };
    struct Transparent {
        int order;
        float depth;
        int kind;
        const Renderer* renderer;
        const Material* material;
        const Texture* texture;
        int submesh;
    };

    void PumpEvents();
    void HandleWindowEvent(const SDL_Event& event);
    void BuildPass(const Camera& camera, CameraPass& pass);
    void CollectLights();
    const Material* MaterialFor(const Renderer& renderer, size_t slot);
    void EmitTransparent(const Transparent& item, CameraPass& pass);
    void EmitSprite(const SpriteRenderer& sprite, const CameraPass& pass);
    void EmitTrail(const TrailRenderer& trail, const CameraPass& pass);
    void EmitParticles(const ParticleSystem& system);

    World& world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderBackend> backend_;
    std::function<void(const SDL_Event&)> eventHandler_;
    const UiDrawData* ui_ = nullptr;
    ShaderParameters globals_;
    int width_ = 540;
    int height_ = 960;
    bool instancing_ = true;
    bool headless_ = false;
    bool drewFrame_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    int64_t presentedFrames_ = 0;

    std::vector<Camera*> cameras_;
    bool camerasSorted_ = false;
    std::vector<Light*> lights_;
    // Renderers by kind: mesh renderers, sprites, trails, particle systems.
    std::vector<Renderer*> renderers_[4];
    std::vector<MaterialPtr> defaults_;
    std::vector<MeshPtr> primitives_;
    int64_t frameNumber_ = 0;

    FrameData frame_;
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> batchIndex_;
    std::vector<std::pair<uint32_t, const Matrix4*>> visible_;
    std::vector<uint32_t> batchFill_;
    std::vector<Transparent> transparent_;
};

}  // namespace engine
