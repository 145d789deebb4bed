/*
 * Converts points between world, viewport and screen from the object's transform and the lens
 * settings, and enters the camera in the world's RenderSystem while it is enabled. Screen points
 * are viewport points scaled by the pixel size, so both directions go through the viewport
 * methods.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Leaves out system_, which stays null: a copy is not registered until its own OnEnable.
Camera::Camera(const Camera& other) : Cloneable(other) {
    fieldOfView_ = other.fieldOfView_;
    aspect_ = other.aspect_;
    near_ = other.near_;
    far_ = other.far_;
    clearFlags_ = other.clearFlags_;
    background_ = other.background_;
    skyTop_ = other.skyTop_;
    skyHorizon_ = other.skyHorizon_;
    depthTextureMode_ = other.depthTextureMode_;
    depth_ = other.depth_;
    cullingMask_ = other.cullingMask_;
}

Camera::~Camera() {
    // Without this the render system would keep a pointer to a destroyed camera.
    if (system_)
        system_->Remove(*this);
}

void Camera::OnEnable() {
    GetWorld().System<RenderSystem>().Add(*this);
}
void Camera::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

int Camera::PixelWidth() const {
    auto* rs = GetWorld().FindSystem<RenderSystem>();
    return rs ? rs->ScreenWidth() : 540;
}

int Camera::PixelHeight() const {
    auto* rs = GetWorld().FindSystem<RenderSystem>();
    return rs ? rs->ScreenHeight() : 960;
}

float Camera::Aspect() const {
    if (aspect_ > 0)
        return aspect_;
    int h = PixelHeight();
    return h > 0 ? float(PixelWidth()) / float(h) : 1.0f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    Vector3 p = t.Position();
    return glm::lookAtLH(p, p + t.Forward(), t.Up());
}

Matrix4 Camera::ProjectionMatrix() const {
    // Keeps the near plane above zero and the far plane beyond it, so the matrix never divides by
    // zero: near 0 and far 0 become 0.0001 and 0.0011.
    float n = std::max(near_, 1e-4f);
    float f = std::max(far_, n + 1e-3f);
    return glm::perspectiveLH_NO(fieldOfView_ * math::DEG2RAD, Aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    // Avoids dividing by zero for points in the camera's own plane. Points behind keep their
    // negative w and come out mirrored; the negative z tells them apart.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(PixelWidth()), v.y * float(PixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Undoes the projection without inverting its matrix: at depth z half the view is z * tanHalf
    // high. With 60 degrees and z 10 that is about 5.77, so viewport y 1 lies 5.77 above the axis.
    float tanHalf = std::tan(fieldOfView_ * 0.5f * math::DEG2RAD);
    float z = viewport.z;
    Vector4 view((viewport.x * 2 - 1) * z * tanHalf * Aspect(), (viewport.y * 2 - 1) * z * tanHalf,
                 z, 1);
    return Vector3(glm::inverse(WorldToCameraMatrix()) * view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / float(std::max(PixelWidth(), 1)),
                                 screen.y / float(std::max(PixelHeight(), 1)), screen.z});
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    origin = ScreenToWorldPoint({screen.x, screen.y, near_});
    // The same screen point one unit deeper; the difference of the two gives the direction.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, near_ + 1});
    direction = glm::normalize(far - origin);
}

Camera* Camera::Main() {
    if (!World::HasCurrent())
        return nullptr;
    auto* rs = World::Current().FindSystem<RenderSystem>();
    if (!rs)
        return nullptr;
    auto& cams = rs->Cameras();
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace engine
