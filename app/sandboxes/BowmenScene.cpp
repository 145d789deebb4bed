// `bowsiege --scene bowmen`: the game's bowmen (the unit templates of the
// content, animated) in both sides' colours, seen as the battle camera sees
// them. Two groups share the picture: a close pair in the lower part for the
// model's detail, going round idle, aim (drawing and bending to the aim),
// shoot and flinch, and two squads at battle distance (55 units, the battle
// camera's close zoom) on grass-topped platforms. One bowman of each group
// dies after a second and falls as a ragdoll.
#include <cmath>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "app/sandboxes/Platform.h"
#include "content/BattleTemplates.h"
#include "content/GameContent.h"
#include "content/PhysicsMaterials.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BowmanAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/battle/UnitStats.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

constexpr float BATTLE_DISTANCE = 55;
constexpr float CLOSE_DISTANCE = 7;
constexpr float CAMERA_HEIGHT = 3.3f;
constexpr float CASTLE_HEIGHT = 4;  // where the far squads stand, above the ground's haze

// After `delay` seconds, a blow that kills: the unit falls as its ragdoll.
class Die final : public Cloneable<Die> {
public:
    float delay = 1;
    Vector3 push{0};

protected:
    void Update() override {
        if (done_ || (elapsed_ += Time::DeltaTime()) < delay)
            return;
        done_ = true;
        if (Unit* unit = Owner().GetComponent<Unit>())
            unit->Damage(
                DamageInfo{999, nullptr, push, GetTransform().Position() + Vector3(0, 1, 0)});
    }

private:
    float elapsed_ = 0;
    bool done_ = false;
};

// Takes a unit round its animations, one after the other, again and again:
// idle, aim (the bow drawn and the body bent up as a drag would), shoot, idle,
// a flinch.
class CycleStates final : public Cloneable<CycleStates> {
public:
    float aimAngle = 25;

protected:
    void Update() override {
        Unit* unit = Owner().GetComponent<Unit>();
        Animator* animator = Owner().GetComponent<Animator>();
        if (!unit || !animator)
            return;
        float before = time_;
        time_ = std::fmod(time_ + Time::DeltaTime(), PERIOD);
        auto passed = [&](float at) { return before < at && time_ >= at; };
        if (passed(AIM))
            animator->SetTrigger(bowman::START_AIM);
        if (time_ >= AIM && time_ < SHOOT) {
            float draw = std::min((time_ - AIM) / DRAW_SECONDS, 1.0f);
            unit->SetAim(aimAngle * draw, draw);
        }
        if (passed(SHOOT))
            animator->SetTrigger(bowman::SHOOT);
        if (passed(FLINCH))
            animator->SetTrigger(bowman::TAKE_DAMAGE);
    }

private:
    static constexpr float AIM = 1.5f, DRAW_SECONDS = 1.2f, SHOOT = 3.2f, FLINCH = 5.2f,
                           PERIOD = 6.5f;
    float time_ = 0;
};

// Sets its unit up once the scene runs: the objects of a scene still being
// built are not enabled yet, so the unit's animations would miss the enemy's
// mirror event raised by Setup.
class SetUpOnStart final : public Cloneable<SetUpOnStart> {
protected:
    void Start() override {
        if (Unit* unit = Owner().GetComponent<Unit>())
            unit->Setup();
    }
};

Unit& Place(World& world, const Unit& unitTemplate, const Vector3& feet, int team) {
    // Seated as a castle seats them: the player's side looks along +x, the enemy's along -x.
    Quaternion facing = math::AngleAxis(team == 0 ? 90.0f : -90.0f, math::UP);
    Unit& unit = *world.Instantiate(unitTemplate.Owner(), feet, facing).GetComponent<Unit>();
    unit.SetTeam(team);
    unit.Owner().GetComponent<UnitStats>()->SetLevel(0);
    unit.Owner().AddComponent<SetUpOnStart>();
    return unit;
}

void Fall(Unit& unit, const Vector3& push) {
    unit.Owner().AddComponent<Die>().push = push;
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
    Physics::IgnoreLayerCollision(DAMAGEABLE_LAYER, RAGDOLL_LAYER);

    const ContentSet& content = GameContent::Current();
    PhysicsMaterials materials(world, content.Table<PhysicsMaterialDesc>());
    BattleTemplates templates(world, content, materials);
    const Unit& player = *templates.FindArchetype("playerBowman")->prefab;
    const Unit& enemy = *templates.FindArchetype("enemyBowman")->prefab;

    // At battle distance: the tops of the two castles, a squad on each.
    AddPlatform(world, "Player Castle", {-11, CASTLE_HEIGHT, 0}, {10, 8, 4});
    AddPlatform(world, "Enemy Castle", {11, CASTLE_HEIGHT, 0}, {10, 8, 4});
    for (float x : {-14.0f, -11.5f, -9.0f}) Place(world, player, {x, CASTLE_HEIGHT, 0}, 0);
    for (float x : {9.0f, 11.5f, 14.0f}) Place(world, enemy, {x, CASTLE_HEIGHT, 0}, 1);
    Fall(Place(world, player, {-7.5f, CASTLE_HEIGHT, 0.6f}, 0), {-2, 1, 0});

    // Close up: a pair facing each other going round their states, and behind
    // them a third who falls backwards.
    const float z = -BATTLE_DISTANCE + CLOSE_DISTANCE;
    AddPlatform(world, "Lawn", {0, 0, z + 1}, {12, 2, 3});
    Place(world, player, {-1.3f, 0, z}, 0).Owner().AddComponent<CycleStates>();
    Place(world, enemy, {1.3f, 0, z}, 1).Owner().AddComponent<CycleStates>();
    Fall(Place(world, enemy, {-0.6f, 0, z + 1.5f}, 1), {3, 1, 0});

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
                 "the game's bowmen: both sides up close going round their animations, at battle "
                 "distance, and ragdolls",
                 BuildBowmenScene);

}  // namespace bowsiege
