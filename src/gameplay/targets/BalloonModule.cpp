/*
 * Moves a castle module along a noise path around its starting position until its balloon pops.
 * Start finds the parts, records the centre of the drift and listens for the pop; FixedUpdate then
 * moves the body from that fixed centre, so errors do not add up. The pop runs in a set order:
 * free the platform, leave the castle, switch on the crushing, remove the module.
 */
#include "gameplay/targets/BalloonModule.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "gameplay/Layers.h"
#include "gameplay/IModuleHolder.h"

namespace Bowsiege {

using namespace engine;

namespace {

// The first physics steps run before the castle has settled the module in place.
constexpr int64_t DRIFT_FIRST_FRAME = 2;

// Sets the layer on the given transform too, then on its whole subtree.
void SetLayerBelow(Transform& transform, int layer) {
    transform.Owner().SetLayer(layer);
    for (Transform* child : transform.Children()) SetLayerBelow(*child, layer);
}

}  // namespace

void BalloonModule::Start() {
    rigidbody_ = Owner().GetComponent<Rigidbody>();
    if (!balloon)
        balloon = Owner().GetComponentInChildren<Balloon>();
    if (Balloon* b = balloon.Get()) {
        // Remembered apart from the public `balloon`, so OnDestroy unsubscribes from the balloon
        // that holds the handler even if that field has changed since.
        subscribed_ = b;
        onPop_ = b->OnBalloonPop.Subscribe([this] { Balloon_OnBalloonPop(); });
    }
    initialPosition_ = GetTransform().Position();
    if (Rigidbody* body = platform.Get())
        damager_ = body->Owner().GetComponent<RigidBodyUnitsDamager>();
    if (RigidBodyUnitsDamager* d = damager_.Get())
        d->SetEnabled(false);
}

void BalloonModule::FixedUpdate() {
    Rigidbody* body = rigidbody_.Get();
    if (!body || Time::FrameCount() < DRIFT_FIRST_FRAME)
        return;
    const float t = float(Time::GameTime());
    const Vector3& s = noiseMovementSpeed;
    const Vector3& a = noiseMovementScale;
    // The added offsets sample different stretches of the noise, so the axes do not move in step
    // even at equal speeds.
    const Vector3 noise(PerlinNoise(t * s.x, (t + 100) * s.x),
                        PerlinNoise((t + 200) * s.y, (t + 300) * s.y),
                        PerlinNoise((t + 400) * s.z, (t + 600) * s.z));
    const Vector3 target = initialPosition_ + noise * a;
    body->MovePosition(target);
    // Drift along z tilts about x, and drift along x tilts about z: with a modifier of 10, a drift
    // of +0.5 in z gives 10 * -0.5 = -5 degrees about x.
    body->MoveRotation(math::Euler(anglesRotationMod * (initialPosition_.z - target.z), 0,
                                   anglesRotationMod * (initialPosition_.x - target.x)));
}

void BalloonModule::OnDestroy() {
    if (Balloon* b = subscribed_.Get())
        b->OnBalloonPop.Unsubscribe(onPop_);
}

void BalloonModule::Balloon_OnBalloonPop() {
    if (Rigidbody* body = platform.Get())
        DropPlatform(*body);
    // Must come before the module is destroyed, since the castle is looked up through the module's
    // parent.
    LeaveCastle();
    if (RigidBodyUnitsDamager* d = damager_.Get())
        d->SetEnabled(true);
    GetWorld().Destroy(Owner());
}

void BalloonModule::DropPlatform(Rigidbody& body) {
    body.SetIsKinematic(false);
    body.AddTorque(Random::InsideUnitSphere() * PLATFORM_TORQUE, ForceMode::Impulse);
    Transform& transform = body.GetTransform();
    // Detached from the module, which is about to be destroyed, so the platform can go on falling
    // by itself.
    transform.SetParent(nullptr);
    SetLayerBelow(transform, POPPED_PLATFORM_LAYER);
}

void BalloonModule::LeaveCastle() {
    Transform* parent = GetTransform().Parent();
    if (IModuleHolder* castle =
            parent ? parent->Owner().GetComponentInParent<IModuleHolder>() : nullptr)
        castle->RemoveModule(Owner());
}

}  // namespace Bowsiege
