#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class RenderSystem;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Extra textures a camera renders besides its picture (flags).
enum class DepthTextureMode : uint32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return DepthTextureMode(uint32_t(a) | uint32_t(b));
}
inline bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (uint32_t(mode) & uint32_t(flag)) != 0;
}

// Draws the scene as seen from its object, looking along the object's +z with
// +y up (left-handed view and projection). Cameras draw in order of Depth();
// the one drawn first is the main camera.
class Camera final : public Cloneable<Camera, Component> {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Width over height; follows the screen unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }

    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    // The sky gradient of Skybox clearing, top of the screen to the horizon.
    Color SkyTopColor() const { return skyTop_; }
    Color SkyHorizonColor() const { return skyHorizon_; }
    void SetSkyColors(const Color& top, const Color& horizon) {
        skyTop_ = top;
        skyHorizon_ = horizon;
    }

    DepthTextureMode GetDepthTextureMode() const { return depthTextureMode_; }
    void SetDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ = mode; }

    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Layers drawn, one bit per layer.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }

    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    // Screen points are pixels from the lower-left corner; z is the distance
    // in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points are fractions of the screen, (0, 0) at the lower left.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the camera through a screen point: origin on the near plane, unit direction.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

    // The first camera the current world draws, or nullptr.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    float fieldOfView_ = 60;
    float aspect_ = 0;
    float near_ = 0.3f;
    float far_ = 1000;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    Color skyTop_ = colors::Hex("#8FD3FF");
    Color skyHorizon_ = colors::Hex("#E6F6FF");
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
    float depth_ = 0;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
