// `bowsiege --scene bowmen`: the bowman model in both sides' colours, seen as
// the battle camera sees it. Two groups share the picture: a close pair in
// the lower part for the model's detail, and two squads at battle distance
// (55 units, the battle camera's close zoom) on grass-topped platforms. One
// bowman of each group goes limp after a second and falls as a ragdoll.
#include <vector>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "app/sandboxes/Platform.h"
#include "content/models/BowmanModel.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace bowsiege {

namespace {

using namespace engine;
using Bowsiege::BowmanLook;
using Bowsiege::BowmanParts;
using Bowsiege::BowmanPhysics;
using Bowsiege::BowmanRig;

constexpr float BATTLE_DISTANCE = 55;
constexpr float CLOSE_DISTANCE = 9;
constexpr float CAMERA_HEIGHT = 3.3f;
constexpr float CASTLE_HEIGHT = 4;  // where the far squads stand, above the ground's haze

// After `delay` seconds, does what a dying unit does: drops its own capsule,
// hands the body to its bones, and takes the arrow's push.
class GoLimp final : public Cloneable<GoLimp> {
public:
    float delay = 1;
    Vector3 push{0};  // impulse on every bone

protected:
    void Update() override {
        if (done_ || (elapsed_ += Time::DeltaTime()) < delay)
            return;
        done_ = true;
        const BowmanParts& parts = Owner().GetComponent<BowmanRig>()->parts;
        parts.capsule->SetEnabled(false);
        parts.body->SetIsKinematic(true);
        for (auto& bone : parts.boneBodies) {
            bone->SetIsKinematic(false);
            bone->AddForce(push, ForceMode::Impulse);
        }
    }

private:
    float elapsed_ = 0;
    bool done_ = false;
};

SceneObject& Place(World& world, const SceneObject& bowman, const Vector3& feet, bool facingLeft) {
    // The enemy's side is the player's turned half round: it faces -x.
    Quaternion facing = facingLeft ? math::AngleAxis(180, math::UP) : math::Identity();
    return world.Instantiate(bowman, feet, facing);
}

void Fall(SceneObject& bowman, const Vector3& push) {
    auto& limp = bowman.AddComponent<GoLimp>();
    limp.push = push;
}

// A caption over the world: white with a dark outline, at `anchor` of the screen.
void Caption(RectTransform& canvas, const char* text, Vector2 anchor) {
    RectTransform& r = CreateUiObject(text, canvas);
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta({1000, 60});
    Text& label = r.Owner().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(40);
    label.SetFontStyle(Text::FontStyle::Bold);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(colors::WHITE);
    label.SetOutline(colors::Hex("#4A2F1B"), 4);
    label.SetRaycastTarget(false);
}

}  // namespace

void BuildBowmenScene(Scene&) {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<PhysicsWorld>();
    world.System<UiSystem>();
    AddDaylight(world);

    BowmanPhysics physics;
    // The capsule stands inside the bones: the two layers never meet.
    Physics::IgnoreLayerCollision(physics.unitLayer, physics.ragdollLayer);
    BowmanLook blue, red;
    red.tunicColor = colors::Hex("#E0483D");
    const SceneObject& player = *Bowsiege::BuildBowman(world, blue, physics, "Player Bowman").root;
    const SceneObject& enemy = *Bowsiege::BuildBowman(world, red, physics, "Enemy Bowman").root;

    // At battle distance: the tops of the two castles, a squad on each.
    AddPlatform(world, "Player Castle", {-11, CASTLE_HEIGHT, 0}, {10, 8, 4});
    AddPlatform(world, "Enemy Castle", {11, CASTLE_HEIGHT, 0}, {10, 8, 4});
    for (float x : {-14.0f, -11.5f, -9.0f}) Place(world, player, {x, CASTLE_HEIGHT, 0}, false);
    for (float x : {9.0f, 11.5f, 14.0f}) Place(world, enemy, {x, CASTLE_HEIGHT, 0}, true);
    Fall(Place(world, player, {-7.5f, CASTLE_HEIGHT, 0.6f}, false), {-2, 1, 0});

    // Close up: a pair facing each other, and behind them a third who falls backwards.
    const float z = -BATTLE_DISTANCE + CLOSE_DISTANCE;
    AddPlatform(world, "Lawn", {0, 0, z + 1}, {12, 2, 3});
    Place(world, player, {-1.9f, 0, z}, false);
    Place(world, enemy, {1.9f, 0, z}, true);
    Fall(Place(world, enemy, {-0.8f, 0, z + 1.2f}, true), {3, 1, 0});

    SceneObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0, CAMERA_HEIGHT, -BATTLE_DISTANCE});
    eye.AddComponent<Camera>().SetFarClipPlane(300);

    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    Caption(canvas, "At battle distance", {0.5f, 0.62f});
    Caption(canvas, "Up close", {0.5f, 0.1f});
}

BOWSIEGE_SANDBOX(bowmen,
                 "the bowman model: both sides up close and at battle distance, and a ragdoll",
                 BuildBowmenScene);

}  // namespace bowsiege
