/*
 * Turns the registered cameras, lights and renderers into a frame of draw data and hands it to a
 * backend: a null one at first, the GL one once a window is open. Add and Remove keep the lists
 * and the components' back pointers in step. Render moves trails and particles on; Present builds
 * the frame, draws it and shows it. BuildFrame collects the lights, then makes a pass for each
 * camera in depth order, where opaque meshes are grouped into batches and transparent things are
 * sorted and emitted into buffers that the passes share.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayLoss.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/PngFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiDrawData.h"

namespace engine {

namespace {

// The values index renderers_ and are kept in each renderer's kind_, so a list holds one kind and
// its entries can be cast statically.
enum Kind { MESHES = 0, SPRITES = 1, TRAILS = 2, PARTICLES = 3 };

// Remembers the size of the last frame it was given and draws nothing, so DrawableSize reports 0
// by 0 until the first Draw. ReadPixels stays the base version, which returns false.
class NullBackend final : public RenderBackend {
public:
    bool IsNull() const override { return true; }
    void Draw(const FrameData& frame) override {
        width_ = frame.width;
        height_ = frame.height;
    }
    void DrawableSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }

private:
    int width_ = 0;
    int height_ = 0;
};

// A point p lies on the inner side when dot(n, p) + d is not negative; with n of length 1 that
// value is the distance to the plane.
struct Plane {
    Vector3 n;
    float d;
};

// The six planes of a view-projection matrix (GL clip space), normals inwards.
void FrustumPlanes(const Matrix4& m, Plane out[6]) {
    // Matrices are indexed column first, so each of these vectors gathers one row. Clip space
    // keeps points with -w <= x <= w, so the left plane is x + w >= 0, which is r3 + r0; the
    // others follow in the same way.
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Scaled to unit normals so that SphereVisible can compare the result with a radius in
        // world units.
        float len = glm::length(Vector3(p[i]));
        out[i] = {Vector3(p[i]) / len, p[i].w / len};
    }
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the view can
// pass although it is outside, which costs a needless draw but drops nothing visible.
bool SphereVisible(const Plane planes[6], const Vector3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].n, c) + planes[i].d < -r)
            return false;
    return true;
}

// b can be joined to a when it also continues a's indices without a gap: after first index 0 and
// count 6, b must start at 6.
bool SameUiState(const UiDrawCommand& a, const UiDrawCommand& b) {
    return a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.clipRect == b.clipRect &&
           a.firstIndex + a.indexCount == b.firstIndex;
}

}  // namespace

// BuildFrame appends to these lists, so one left out here would carry entries over into the next
// frame. sun keeps its old values, which count only while hasSun is true; CollectLights sets that
// flag but does not lower it.
void FrameData::Clear() {
    passes.clear();
    instances.clear();
    vertices.clear();
    indices.clear();
    particles.clear();
    pointLights.clear();
    uiDraws.clear();
    hasSun = false;
    ui = nullptr;
    stats = FrameStats();
}

// Starting with the null backend means backend_ can be used without a null test, with or without a
// window.
RenderSystem::RenderSystem(World& world)
    : world_(world), backend_(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() {
    // Components outliving the system must not call back into it.
    for (Camera* c : cameras_) c->system_ = nullptr;
    for (Light* l : lights_) l->system_ = nullptr;
    for (auto& list : renderers_)
        for (Renderer* r : list) r->system_ = nullptr;
    // The GL backend was created on the window, so it goes first, while the window still exists.
    backend_.reset();
    window_.reset();
}

bool RenderSystem::OpenWindow(const WindowOptions& options) {
    // An open window counts as success, and the new options are ignored.
    if (window_)
        return true;
    std::string error;
    // Window and backend stay in locals until both exist, so a failure at either step leaves the
    // null backend in place and window_ empty.
    auto window = Window::Open(options, error);
    if (!window) {
        Log::Error("Cannot open a window: " + error);
        return false;
    }
    auto backend = GlBackend::Create(*window, error);
    if (!backend) {
        Log::Error("Cannot draw with OpenGL: " + error);
        return false;
    }
    window_ = std::move(window);
    backend_ = std::move(backend);
    window_->DrawableSize(width_, height_);
    Log::Info("Renderer: " + window_->GlDescription() + " through the " + window_->VideoDriver() +
              " driver");
    return true;
}

void RenderSystem::SetScreenSize(int width, int height) {
    // Keeps both sizes at 1 or more. With a window open, the next PumpEvents replaces them with
    // the window's own size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

const MaterialPtr& RenderSystem::DefaultMaterial(ShaderKind shader, BlendMode blend) {
    // Three blend slots for each shader: shader 1 with blend 2 gives slot 5, named "Default Unlit
    // Additive". A further blend mode would need a larger factor as well as a name below.
    size_t index = size_t(shader) * 3 + size_t(blend);
    if (defaults_.size() <= index)
        defaults_.resize(index + 1);
    if (!defaults_[index]) {
        static const char* SHADERS[] = {"Lit", "Unlit"};
        static const char* BLENDS[] = {"", " Transparent", " Additive"};
        defaults_[index] = std::make_shared<Material>(
            std::string("Default ") + SHADERS[int(shader)] + BLENDS[int(blend)], shader);
        defaults_[index]->SetBlend(blend);
    }
    return defaults_[index];
}

const MeshPtr& RenderSystem::PrimitiveMesh(PrimitiveType type) {
    // Made on first use and then shared, so objects with the same primitive have the same mesh
    // pointer and can fall into one batch.
    size_t index = size_t(type);
    if (primitives_.size() <= index)
        primitives_.resize(index + 1);
    if (!primitives_[index])
        primitives_[index] = primitives::Make(type);
    return primitives_[index];
}

const std::vector<Camera*>& RenderSystem::Cameras() {
    // Sorted only when needed. The sort is stable, so cameras of equal depth keep the order in
    // which they were added.
    if (!camerasSorted_) {
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
        camerasSorted_ = true;
    }
    return cameras_;
}

// ---- registration -------------------------------------------------------------

void RenderSystem::Add(Camera& camera) {
    // A camera that already belongs to a system, this or another, is left as it is, so the list
    // holds no duplicates.
    if (camera.system_)
        return;
    camera.system_ = this;
    cameras_.push_back(&camera);
    camerasSorted_ = false;
}

void RenderSystem::Remove(Camera& camera) {
    if (camera.system_ != this)
        return;
    camera.system_ = nullptr;
    // Erasing keeps the order of the rest, so camerasSorted_ need not change.
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

void RenderSystem::Add(Light& light) {
    if (light.system_)
        return;
    light.system_ = this;
    lights_.push_back(&light);
}

void RenderSystem::Remove(Light& light) {
    if (light.system_ != this)
        return;
    light.system_ = nullptr;
    // Erased in order, not swapped, because CollectLights settles ties between equally strong
    // lights by their place in the list.
    lights_.erase(std::remove(lights_.begin(), lights_.end(), &light), lights_.end());
}

void RenderSystem::Add(Renderer& renderer) {
    if (renderer.system_)
        return;
    // The casts run once, at registration; the frame code then relies on the list a renderer is
    // in.
    int kind = dynamic_cast<MeshRenderer*>(&renderer)     ? MESHES
               : dynamic_cast<SpriteRenderer*>(&renderer) ? SPRITES
               : dynamic_cast<TrailRenderer*>(&renderer)  ? TRAILS
               : dynamic_cast<ParticleSystem*>(&renderer) ? PARTICLES
                                                          : -1;
    // A renderer of another type keeps a null system_, so a later Remove ignores it.
    if (kind < 0)
        return;
    auto& list = renderers_[kind];
    renderer.system_ = this;
    renderer.kind_ = kind;
    // The slot lets Remove find the entry without searching, so it must be updated whenever an
    // entry moves.
    renderer.slot_ = list.size();
    list.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (renderer.system_ != this)
        return;
    auto& list = renderers_[renderer.kind_];
    size_t slot = renderer.slot_;
    // Swap-remove keeps removal cheap; the drawing order of opaque things does not matter.
    list[slot] = list.back();
    // The moved entry learns its new place. Removing A from A, B, C leaves C, B with C at slot 0.
    // When the removed renderer is the last one, it is written onto itself and then popped.
    list[slot]->slot_ = slot;
    list.pop_back();
    renderer.system_ = nullptr;
}

// ---- the frame ------------------------------------------------------------------

void RenderSystem::BeginFrame() {
    PumpEvents();
}

void RenderSystem::PumpEvents() {
    if (!window_)
        return;
    SDL_Event e;
    // The handler sees each event after the system has dealt with it, including the ones that
    // quit.
    while (window_->PollEvent(e)) {
        if (e.type == SDL_QUIT || DisplayLoss::WindowLost(e))
            world_.Quit();
        if (e.type == SDL_WINDOWEVENT)
            HandleWindowEvent(e);
        if (eventHandler_)
            eventHandler_(e);
    }
    if (DisplayLoss::WindowLost()) {
        world_.Quit();
        return;  // nothing more is asked of a window that is gone
    }
    // Read after the events, so that a resize among them counts for the frame about to be built.
    window_->DrawableSize(width_, height_);
}

// Keeps two flags, focused and minimised, and derives the world's state from them. Both are needed
// because their events arrive separately: a window restored without focus is no longer suspended,
// but stays paused.
void RenderSystem::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            world_.Quit();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        default:
            // Other window events, such as moves, change neither flag, so there is nothing to pass
            // on.
            return;
    }
    world_.SetSuspended(minimised_);
    // A visible window without focus goes on running at the background rate; a minimised one is
    // suspended as well.
    world_.SetFrameRateCap(focused_ && !minimised_ ? 0 : BACKGROUND_FRAME_RATE);
    bool paused = minimised_ || !focused_;
    // Tells the world only about changes. Losing focus and then being minimised are two events but
    // one pause.
    if (paused != paused_) {
        paused_ = paused;
        world_.SetApplicationPaused(paused);
    }
}

void RenderSystem::WaitWhileSuspended() {
    if (!window_)
        return;
    // Sleeps until an event comes or the time is up, then handles what arrived; a restore event
    // found there ends the suspension.
    window_->WaitForEvent(SUSPENDED_WAIT_MS);
    PumpEvents();
}

// Moves trails and particles on without drawing, so they advance even in a frame where Present
// returns early.
void RenderSystem::Render() {
    Advance();
}

void RenderSystem::Advance() {
    double now = Time::GameTime();
    for (Renderer* r : renderers_[TRAILS]) static_cast<TrailRenderer*>(r)->Advance(now);
    std::vector<Ref<ParticleSystem>> finished;
    for (Renderer* r : renderers_[PARTICLES]) {
        auto* ps = static_cast<ParticleSystem*>(r);
        // Each system chooses its own clock, while the trails above follow game time.
        float dt = ps->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (ps->Simulate(dt))
            finished.emplace_back(ps);
    }
    // After the loop: a stop action may switch objects off, which changes the lists.
    for (auto& ps : finished)
        if (ps)
            ps->Finish();
}

void RenderSystem::Present() {
    // Minimised during this frame's events: nothing is seen, so nothing is
    // drawn; and nothing can be drawn into a window that is gone.
    if (world_.Suspended() || DisplayLoss::WindowLost() || !BuildsFrames())
        return;
    // Counts only the frames that get past the test above.
    ++presentedFrames_;
    BuildFrame();
    DrawFrame();
    ShowFrame();
}

void RenderSystem::DrawFrame() {
    backend_->Draw(frame_);
    // The null backend leaves no picture behind, so the flag stays false and ReadPixels refuses.
    drewFrame_ = !backend_->IsNull();
}

void RenderSystem::ShowFrame() {
    backend_->Present();
}

void RenderSystem::CollectLights() {
    // Below any power from a light of zero intensity, so that such a light can still become the
    // sun.
    float brightest = -1;
    std::vector<std::pair<float, PointLightData>> points;
    for (Light* l : lights_) {
        Color c = colors::GammaToLinear(l->GetColor()) * l->Intensity();
        // The multiplication above scaled the alpha too, so it is put back to 1.
        c.w = 1;
        if (l->Type() == LightType::Directional) {
            // Strength is the intensity times the largest colour channel: white at 1 gives 1 and
            // loses to (0.5, 0.2, 0.2) at 3, which gives 1.5. On a tie the light added first
            // stays.
            float power =
                l->Intensity() * std::max({l->GetColor().x, l->GetColor().y, l->GetColor().z});
            if (power > brightest) {
                brightest = power;
                frame_.hasSun = true;
                frame_.sun.direction = glm::normalize(l->GetTransform().Forward());
                frame_.sun.color = c;
            }
        } else {
            // Every type but Directional lands here. The lower limit keeps the range above zero.
            points.push_back(
                {l->Intensity(), {l->GetTransform().Position(), std::max(l->Range(), 1e-3f), c}});
        }
    }
    // Ranked by intensity alone, without regard to colour or distance; lights past the limit are
    // dropped from the frame.
    std::stable_sort(points.begin(), points.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < points.size() && i < size_t(FrameData::MAX_POINT_LIGHTS); ++i)
        frame_.pointLights.push_back(points[i].second);
}

const Material* RenderSystem::MaterialFor(const Renderer& r, size_t slot) {
    // An empty slot, or one past the end of the list, falls back to the default material for this
    // kind of renderer.
    if (slot < r.materials_.size() && r.materials_[slot])
        return r.materials_[slot].get();
    return DefaultMaterial(r.DefaultShader(), r.DefaultBlend()).get();
}

void RenderSystem::BuildFrame() {
    // BuildPass stamps this number on renderers: lastFrame_ when it looks at one, visibleFrame_
    // when one passes culling for at least one camera.
    ++frameNumber_;
    frame_.Clear();
    frame_.width = width_;
    frame_.height = height_;
    frame_.globals = &globals_;
    CollectLights();
    for (Camera* camera : Cameras()) {
        // The reference to the new pass is used only until the next one is added, since growing
        // the list may move the passes.
        frame_.passes.emplace_back();
        BuildPass(*camera, frame_.passes.back());
    }
    FrameStats& s = frame_.stats;
    for (auto& pass : frame_.passes) {
        s.batches += int(pass.opaque.size() + pass.transparent.size());
        // A sky is one more draw call on top of the batches.
        s.drawCalls += int(pass.opaque.size() + pass.transparent.size()) +
                       (pass.clear == ClearMode::Sky ? 1 : 0);
        if (pass.depthTexture)
            ++s.depthTextures;
    }
    // Counted over all passes, so a mesh that two cameras see counts twice.
    s.meshInstances = int(frame_.instances.size());
    s.particles = int(frame_.particles.size());

    frame_.ui = ui_;
    if (ui_) {
        for (const UiDrawCommand& c : ui_->commands) {
            // Skips empty commands and those that run past the index buffer. Widening before the
            // addition keeps the sum from wrapping in a narrower type.
            if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > ui_->indices.size())
                continue;
            // An index past the vertices would make the GPU read past the buffer.
            auto first = ui_->indices.begin() + c.firstIndex;
            if (*std::max_element(first, first + c.indexCount) >= ui_->vertices.size())
                continue;
            // Compared only with the last draw kept, so the interface's drawing order is
            // unchanged.
            if (!frame_.uiDraws.empty() && SameUiState(frame_.uiDraws.back(), c))
                frame_.uiDraws.back().indexCount += c.indexCount;
            else
                frame_.uiDraws.push_back(c);
        }
        // The commands handed in, including skipped ones; the draw calls below count what is left
        // after merging.
        s.uiCommands = int(ui_->commands.size());
        s.drawCalls += int(frame_.uiDraws.size());
        for (auto& c : frame_.uiDraws) s.triangles += c.indexCount / 3;
    }
}

void RenderSystem::BuildPass(const Camera& camera, CameraPass& pass) {
    const Transform& ct = camera.GetTransform();
    pass.view = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix();
    // Takes world positions to clip space, so the planes made from it below are in world space and
    // can be tested against world bounds.
    pass.viewProjection = pass.projection * pass.view;
    pass.position = ct.Position();
    pass.right = ct.Right();
    pass.up = ct.Up();
    Vector3 forward = ct.Forward();
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
            pass.clear = ClearMode::Sky;
            break;
        case CameraClearFlags::SolidColor:
            pass.clear = ClearMode::Color;
            break;
        case CameraClearFlags::Depth:
            pass.clear = ClearMode::DepthOnly;
            break;
        case CameraClearFlags::Nothing:
            pass.clear = ClearMode::Nothing;
            break;
    }
    pass.clearColor = camera.BackgroundColor();
    pass.skyTop = camera.SkyTopColor();
    pass.skyHorizon = camera.SkyHorizonColor();
    pass.depthTexture = HasFlag(camera.GetDepthTextureMode(), DepthTextureMode::Depth);

    Plane planes[6];
    FrustumPlanes(pass.viewProjection, planes);
    uint32_t mask = camera.CullingMask();
    FrameStats& stats = frame_.stats;
    transparent_.clear();

    // Opaque meshes: gather the visible ones by batch, then lay their matrices out batch by batch.
    batchIndex_.clear();
    visible_.clear();
    batchFill_.clear();
    BatchKey lastKey{nullptr, nullptr, -1};
    // No batch can have this number, so the first mesh does not take the shortcut below.
    size_t lastBatch = SIZE_MAX;
    for (Renderer* r : renderers_[MESHES]) {
        auto* mr = static_cast<MeshRenderer*>(r);
        r->lastFrame_ = frameNumber_;
        // Layer 3 is drawn when bit 3 of the mask is set; & 31 keeps the shift within the mask's
        // 32 bits.
        if (!((mask >> (mr->Owner().Layer() & 31)) & 1u))
            continue;
        const Mesh* mesh = mr->GetMeshToDraw();
        if (!mesh || mesh->Vertices().empty() || mesh->IndexCount() == 0)
            continue;
        const Matrix4& m = mr->GetTransform().LocalToWorldMatrix();
        const Bounds& b = mesh->GetBounds();
        // The first three columns are the scaled axes. The longest one enlarges the sphere, so
        // uneven scales stay covered: extents (1, 1, 1) with scale (1, 2, 1) give 1.73 * 2 = 3.46.
        float scale = std::max(
            {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
        Vector3 centre = Vector3(m * Vector4(b.center, 1));
        if (!SphereVisible(planes, centre, glm::length(b.extents) * scale)) {
            ++stats.culledRenderers;
            continue;
        }
        ++stats.visibleRenderers;
        r->visibleFrame_ = frameNumber_;
        // A negative determinant means the scale mirrors the mesh, which reverses the winding of
        // its triangles.
        bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // One draw for each submesh that has a material, and at least one: 3 submeshes with 2
        // materials draw 2, and with no materials the first is drawn with the default.
        size_t slots = std::max<size_t>(
            1, std::min<size_t>(size_t(mesh->SubMeshCount()), r->materials_.size()));
        for (size_t slot = 0; slot < slots; ++slot) {
            if (mesh->Triangles(int(slot)).empty())
                continue;
            const Material* material = MaterialFor(*r, slot);
            stats.triangles += mesh->Triangles(int(slot)).size() / 3;
            if (material->IsTransparent()) {
                // The depth is measured along the camera's forward axis to the centre of the
                // bounds, not as a straight-line distance.
                transparent_.push_back({r->SortingOrder(),
                                        glm::dot(centre - pass.position, forward), MESHES, r,
                                        material, nullptr, int(slot)});
                continue;
            }
            // Packs submesh and mirroring into one number: submesh 2 gives 4, or 5 when mirrored.
            // Mirrored copies thus get a batch of their own.
            int variant = int(slot) * 2 + (mirrored ? 1 : 0);
            uint32_t batch;
            if (instancing_ && lastBatch < pass.opaque.size() &&
                lastKey == BatchKey{mesh, material, variant}) {
                batch = uint32_t(lastBatch);  // the common case: neighbours share mesh and material
            } else if (instancing_) {
                // A key seen before returns its batch. A new key gets the index that the push_back
                // below is about to fill, so the two must stay together.
                auto [it, inserted] = batchIndex_.try_emplace(BatchKey{mesh, material, variant},
                                                              uint32_t(pass.opaque.size()));
                lastKey = BatchKey{mesh, material, variant};
                lastBatch = it->second;
                if (inserted) {
                    DrawBatch d;
                    d.kind = BatchKind::Meshes;
                    d.material = material;
                    d.mesh = mesh;
                    d.submesh = int(slot);
                    d.mirrored = mirrored;
                    pass.opaque.push_back(d);
                }
                batch = it->second;
            } else {
                // Without instancing each submesh is a batch of its own, with a count of 1.
                batch = uint32_t(pass.opaque.size());
                DrawBatch d;
                d.material = material;
                d.mesh = mesh;
                d.submesh = int(slot);
                d.mirrored = mirrored;
                pass.opaque.push_back(d);
            }
            // Keeps the address of the transform's matrix, not a copy, so transforms must not
            // change before the matrices are copied out below.
            visible_.push_back({batch, &m});
        }
    }
    // A counting sort by batch: count, give each batch its start, then fill. Visible batches 0, 1,
    // 0 have counts 2 and 1 and starts 0 and 2, so their matrices go to places 0, 2 and 1.
    batchFill_.assign(pass.opaque.size(), 0);
    for (auto& v : visible_) ++pass.opaque[v.first].count;
    // Starts after the matrices that earlier cameras put into the same buffer.
    uint32_t base = uint32_t(frame_.instances.size());
    for (size_t i = 0; i < pass.opaque.size(); ++i) {
        pass.opaque[i].first = base;
        base += pass.opaque[i].count;
    }
    // Must come before transparent meshes are emitted, since those append their own matrices at
    // the end.
    frame_.instances.resize(base);
    for (auto& [batch, matrix] : visible_)
        frame_.instances[pass.opaque[batch].first + batchFill_[batch]++] = *matrix;

    // Transparent things, far to near within each sorting order.
    auto consider = [&](int kind) {
        for (Renderer* r : renderers_[kind]) {
            r->lastFrame_ = frameNumber_;
            if (!((mask >> (r->Owner().Layer() & 31)) & 1u))
                continue;
            // These bounds are already in world space, so no scale is applied as it is for meshes.
            Bounds b = r->WorldBounds();
            if (!SphereVisible(planes, b.center, glm::length(b.extents))) {
                ++stats.culledRenderers;
                continue;
            }
            const Texture* texture = nullptr;
            if (kind == SPRITES)
                if (const Sprite* sprite = static_cast<SpriteRenderer*>(r)->GetSprite())
                    texture = sprite->GetTexture();
            // Systems without particles, and trails without points, leave before they count as
            // visible.
            if (kind == PARTICLES && static_cast<ParticleSystem*>(r)->ParticleCount() == 0)
                continue;
            if (kind == TRAILS && static_cast<TrailRenderer*>(r)->PositionCount() < 1)
                continue;
            ++stats.visibleRenderers;
            r->visibleFrame_ = frameNumber_;
            // Only the first material slot is used here. The texture stays null except for
            // sprites.
            transparent_.push_back({r->SortingOrder(), glm::dot(b.center - pass.position, forward),
                                    kind, r, MaterialFor(*r, 0), texture, 0});
        }
    };
    consider(SPRITES);
    consider(TRAILS);
    consider(PARTICLES);
    // The sorting order outweighs depth: order 1 at depth 50 is drawn after order 0 at depth 2,
    // although it is farther away. Full ties keep the order of gathering: meshes, sprites, trails,
    // particles.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) {
                         return a.order != b.order ? a.order < b.order : a.depth > b.depth;
                     });
    for (const Transparent& t : transparent_) EmitTransparent(t, pass);
}

// Appends one sorted item to the frame's buffers and describes it with a batch. Meshes get one
// batch each; the rest may extend the batch before them.
void RenderSystem::EmitTransparent(const Transparent& t, CameraPass& pass) {
    if (t.kind == MESHES) {
        auto* mr = static_cast<const MeshRenderer*>(t.renderer);
        DrawBatch d;
        d.material = t.material;
        d.mesh = mr->GetMeshToDraw();
        d.submesh = t.submesh;
        const Matrix4& m = mr->GetTransform().LocalToWorldMatrix();
        d.mirrored = glm::determinant(glm::mat3(m)) < 0;
        // The place the matrix takes in the push_back below.
        d.first = uint32_t(frame_.instances.size());
        d.count = 1;
        frame_.instances.push_back(m);
        pass.transparent.push_back(d);
        return;
    }
    // Sprites and trails share the index buffer while particles have their own list, so first and
    // count are indices for one kind and particles for the other.
    BatchKind kind = t.kind == PARTICLES ? BatchKind::Particles : BatchKind::Dynamic;
    uint32_t before =
        uint32_t(kind == BatchKind::Particles ? frame_.particles.size() : frame_.indices.size());
    if (t.kind == SPRITES)
        EmitSprite(*static_cast<const SpriteRenderer*>(t.renderer), pass);
    if (t.kind == TRAILS)
        EmitTrail(*static_cast<const TrailRenderer*>(t.renderer), pass);
    if (t.kind == PARTICLES)
        EmitParticles(*static_cast<const ParticleSystem*>(t.renderer));
    uint32_t after =
        uint32_t(kind == BatchKind::Particles ? frame_.particles.size() : frame_.indices.size());
    // A trail can turn out too short to draw; without this test it would leave an empty batch.
    if (after == before)
        return;
    if (instancing_ && !pass.transparent.empty()) {
        DrawBatch& last = pass.transparent.back();
        // Joins only the batch just before, so the far-to-near order holds. Two neighbouring
        // sprites with the same material and texture, at indices 0 to 5 and 6 to 11, become one
        // batch of 12.
        if (last.kind == kind && last.material == t.material && last.texture == t.texture &&
            last.first + last.count == before) {
            last.count += after - before;
            return;
        }
    }
    DrawBatch d;
    d.kind = kind;
    d.material = t.material;
    d.texture = t.texture;
    d.first = before;
    d.count = after - before;
    pass.transparent.push_back(d);
}

void RenderSystem::EmitSprite(const SpriteRenderer& sr, const CameraPass& pass) {
    Vector2 half = sr.Size() * 0.5f;
    const Transform& t = sr.GetTransform();
    Vector2 uv0(0, 1), uv1(1, 0);  // lower-left and upper-right corners; v runs down the texture
    if (const Sprite* sprite = sr.GetSprite())
        if (const Texture* tex = sprite->GetTexture();
            tex && tex->Width() > 0 && tex->Height() > 0) {
            // The rectangle's y is measured from the top, so the lower corner takes y + height.
            // The rectangle (0, 0, 16, 16) in a 32 by 32 texture gives uv0 (0, 0.5) and uv1 (0.5,
            // 0). Without a texture the full range stays.
            Rect r = sprite->PixelRect();
            uv0 = {r.x / float(tex->Width()), (r.y + r.height) / float(tex->Height())};
            uv1 = {(r.x + r.width) / float(tex->Width()), r.y / float(tex->Height())};
        }
    // Flipping swaps texture coordinates and leaves the corners alone, so the winding does not
    // change.
    if (sr.FlipX())
        std::swap(uv0.x, uv1.x);
    if (sr.FlipY())
        std::swap(uv0.y, uv1.y);
    Vector3 corners[4];
    const Vector2 local[4] = {
        {-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    if (sr.Billboard()) {
        // Faces the camera by using its right and up axes; the object's position and scale count,
        // its rotation does not.
        Vector3 p = t.Position(), s = t.LossyScale();
        for (int i = 0; i < 4; ++i)
            corners[i] = p + pass.right * (local[i].x * s.x) + pass.up * (local[i].y * s.y);
    } else {
        const Matrix4& m = t.LocalToWorldMatrix();
        for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0, 1));
    }
    // In the order of local: lower left, upper left, upper right, lower right.
    const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    uint32_t base = uint32_t(frame_.vertices.size());
    Color c = sr.GetColor();
    for (int i = 0; i < 4; ++i) frame_.vertices.push_back({corners[i], c, uvs[i]});
    // Two triangles over four vertices, offset by base because the buffer is shared with
    // everything else in the frame.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame_.indices.push_back(base + i);
    frame_.stats.triangles += 2;
}

void RenderSystem::EmitTrail(const TrailRenderer& trail, const CameraPass& pass) {
    // The points left behind, then the object itself as the head.
    static thread_local std::vector<TrailRenderer::Point> points;
    // Copied so that the head can be added without changing the trail; the static list can reuse
    // its memory from one call to the next.
    points.assign(trail.Points().begin(), trail.Points().end());
    double now = Time::GameTime();
    Vector3 head = trail.GetTransform().Position();
    // A head almost on the last point is left out, since it would add a segment of no length.
    if (trail.Emitting() && (points.empty() || glm::distance(points.back().position, head) > 1e-5f))
        points.push_back({head, now});
    if (points.size() < 2)
        return;
    // Keeps the division below away from zero.
    float life = std::max(trail.Time(), 1e-4f);
    uint32_t base = uint32_t(frame_.vertices.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i].position;
        // From the previous point to the next, so a joint takes the mean direction of its two
        // segments; the end points use their one neighbour.
        Vector3 along = points[std::min(i + 1, points.size() - 1)].position -
                        points[i > 0 ? i - 1 : 0].position;
        // At right angles to both the path and the line to the camera, which turns the flat ribbon
        // towards the viewer.
        Vector3 side = glm::cross(along, pass.position - p);
        float len = glm::length(side);
        // The cross product vanishes where the path runs straight at the camera, and dividing by
        // its length would fail; the camera's up axis stands in.
        side = len > 1e-8f ? side / len : pass.up;
        // 0 for a point just left, 1 once the trail's time has passed. It drives the width, the
        // colour and the u coordinate.
        float age = math::Clamp01(float(now - points[i].time) / life);
        float width = math::Lerp(trail.StartWidth(), trail.EndWidth(), age);
        Color c = colors::Lerp(trail.StartColor(), trail.EndColor(), age);
        frame_.vertices.push_back({p - side * (width * 0.5f), c, {age, 0}});
        frame_.vertices.push_back({p + side * (width * 0.5f), c, {age, 1}});
    }
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        // Each point has two vertices, so segment i starts at base + 2i. With three points and
        // base 0, the second segment uses 2, 3, 5 and 2, 5, 4.
        uint32_t a = base + i * 2;
        for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) frame_.indices.push_back(k);
    }
    frame_.stats.triangles += (points.size() - 1) * 2;
}

// Adds one record for each particle, with the position in xyz and the size in w. The statistics
// count two triangles for each.
void RenderSystem::EmitParticles(const ParticleSystem& ps) {
    for (const auto& p : ps.Particles())
        frame_.particles.push_back({Vector4(p.position, ps.ParticleSize(p)), ps.ParticleColor(p)});
    frame_.stats.triangles += ps.Particles().size() * 2;
}

// ---- pictures -------------------------------------------------------------------

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    // Until a frame has really been drawn, this returns false and leaves the outputs untouched.
    if (!drewFrame_)
        return false;
    return backend_->ReadPixels(width, height, rgba);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Reads the frame last drawn and builds no new one, so this has to be called after Present.
    if (!ReadPixels(w, h, rgba)) {
        Log::Error("No screenshot written to " + path +
                   (backend_->IsNull()
                        ? ": the renderer runs without a window (headless), so no frame was drawn"
                        : ": no frame has been drawn yet"));
        return false;
    }
    if (!WritePngFile(path, w, h, rgba)) {
        Log::Error("Could not write the screenshot to " + path +
                   "; check that its folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace engine
