// `bowsiege --scene range`: the shooting spine on its own. Two squads stand on
// stone platforms across a field; every few seconds the left squad aims (the
// dotted preview shows the shot), looses a volley at the right one, and the
// battle camera follows the arrows as the level does in a battle: along the
// flight first, then closing in on the targets. Struck bowmen fall as
// ragdolls; a squad shot to the last man stands up anew.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "app/sandboxes/Platform.h"
#include "content/BattleTemplates.h"
#include "content/GameContent.h"
#include "content/PhysicsMaterials.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiLook.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/Barrage.h"
#include "gameplay/battle/CameraController.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/battle/UnitStats.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

constexpr float PLATFORM_TOP = 6;
constexpr float PLATFORM_X = 32;
constexpr int SQUAD = 5;
constexpr float AIM_ANGLE = 40;
constexpr float AIM_SECONDS = 1.2f;
constexpr float MAX_DELAY = 0.35f;
constexpr float BETWEEN_VOLLEYS = 0.8f;
constexpr float AFTERMATH_SECONDS = 3.0f;

// One side of the range: its template, its seats and its living units.
struct Squad {
    Ref<Unit> unitTemplate;
    int team = 0;
    std::vector<Vector3> seats;
    UnitList units;

    Vector3 Middle() const {
        Vector3 sum(0);
        for (const Vector3& seat : seats) sum += seat;
        return sum / float(seats.size());
    }
};

// Seats the squad's units anew, taking them out of its list as they die.
void Muster(World& world, const std::shared_ptr<Squad>& shared) {
    Squad& squad = *shared;
    squad.units.clear();
    for (const Vector3& seat : squad.seats) {
        Quaternion facing = math::AngleAxis(squad.team == 0 ? 90 : -90, math::UP);
        SceneObject& copy = world.Instantiate(squad.unitTemplate->Owner(), seat, facing);
        Unit& unit = *copy.GetComponent<Unit>();
        unit.SetTeam(squad.team);
        copy.GetComponent<UnitStats>()->SetLevel(0);
        unit.Setup();
        Ref<Unit> ref(&unit);
        unit.OnDead += [weak = std::weak_ptr<Squad>(shared), ref] {
            if (auto s = weak.lock())
                std::erase(s->units, ref);
        };
        squad.units.push_back(ref);
    }
}

// Runs the range: aim, loose, follow, hand over, again.
class RangeDirector final : public Cloneable<RangeDirector> {
public:
    std::shared_ptr<Squad> shooters;
    std::shared_ptr<Squad> targets;
    Ref<CameraController> cameraRig;
    Ref<Trajectory> preview;

protected:
    void Start() override {
        // As on a side's own turn: its units are out of the way of its own arrows.
        for (auto& unit : shooters->units)
            if (unit)
                unit->EnableCollider(false);
        StartRoutine(Loop());
    }

private:
    Routine Loop() {
        for (;;) {
            cameraRig->LookAt(shooters->Middle(), 0.15f);
            co_await WaitSeconds(BETWEEN_VOLLEYS);
            if (targets->units.empty())
                Muster(GetWorld(), targets);
            co_await Aim();
            co_await Follow();
            // A look at what the volley did before the squad draws again.
            cameraRig->LookAt(targets->Middle() + Vector3(0, 3, 0), 0.3f);
            cameraRig->SetCameraZoom(0, 0.5f);
            co_await WaitSeconds(AFTERMATH_SECONDS);
            ClearOldArrows();
        }
    }

    // A shot that lands on the targets' middle, drawn slowly as a finger would.
    ProjectilePath ShotAt(float power) const {
        Vector3 start = shooters->Middle() + Vector3(0, 1.5f, 0);
        Vector3 aim = targets->Middle() + Vector3(Random::Range(-2.0f, 2.0f), 1, 0);
        float angle = AIM_ANGLE + Random::Range(-4.0f, 4.0f);
        ProjectilePath solved(start, aim, angle);
        return ProjectilePath(angle, solved.Speed() * power, start, start.y - aim.y);
    }

    Routine Aim() {
        Barrage display(shooters->units, ShotAt(1), MAX_DELAY, UNITS_MASK, GROUND_MASK, shooters->team);
        display.Aiming();
        preview->Owner().SetActive(true);
        for (float t = 0; t < AIM_SECONDS; t += Time::DeltaTime()) {
            float power = std::min(1.0f, 0.3f + t / AIM_SECONDS);
            preview->Draw(ShotAt(power));
            for (auto& unit : shooters->units)
                if (unit)
                    unit->SetAim(AIM_ANGLE, power);
            cameraRig->SetCameraZoom(power, 0.5f);
            co_await NextFrame();
        }
        display.EndAiming();
        preview->Owner().SetActive(false);
    }

    // Follows the volley as the level does.
    Routine Follow() {
        Barrage volley(shooters->units, ShotAt(1), MAX_DELAY, UNITS_MASK, GROUND_MASK, shooters->team);
        volley.OnArrowShot += [this](Arrow& arrow) { arrows_.push_back(Ref<Arrow>(&arrow)); };
        volley.OnArrowHitted += [this](Arrow& arrow) { cameraRig->Shake(arrow.CameraShake()); };
        cameraRig->SetCameraZoom(1.2f, 0.5f);
        while (!volley.Ended()) {
            volley.Tick(Time::SmoothDeltaTime());
            if (volley.T() < 0.6f * volley.HitTargetMinimalTime() || !volley.IsGoingToHitTargets()) {
                Vector3 p = volley.LookPoint();
                cameraRig->SetCameraZoom(1.2f, volley.Distance(), 1);
                p.x = std::min(p.x, targets->Middle().x);
                p.y += 5;
                cameraRig->LookAt(p, 0.15f);
            } else {
                cameraRig->LookAt(volley.TargetsBounds().center, 0.2f, volley.TargetsBounds());
            }
            co_await EndOfFrame();
        }
    }

    // Arrows lie through one more volley, then go.
    void ClearOldArrows() {
        std::erase_if(arrows_, [](const Ref<Arrow>& arrow) {
            if (!arrow)
                return true;
            arrow->SetTurns(arrow->Turns() + 1);
            if (arrow->Turns() < 2)
                return false;
            arrow->DestroyArrow();
            return true;
        });
    }

    std::vector<Ref<Arrow>> arrows_;
};

// The dotted preview: white discs that face the camera.
Trajectory& AddPreview(World& world) {
    SceneObject& row = world.CreateObject("Trajectory");
    auto& trajectory = row.AddComponent<Trajectory>();
    SceneObject& dot = world.CreateTemplate("Dot");
    auto& sprite = dot.AddComponent<SpriteRenderer>();
    sprite.SetSprite(&UiLook::Circle());
    trajectory.spritePrefab = Ref<SpriteRenderer>(&sprite);
    trajectory.spriteScale = 0.6f;
    row.SetActive(false);
    return trajectory;
}

CameraController& AddCameraRig(World& world, const Vector3& lookAt) {
    SceneObject& rig = world.CreateObject("Camera Rig");
    rig.GetTransform().SetPosition(lookAt);
    SceneObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetParent(&rig.GetTransform(), false);
    auto& camera = eye.AddComponent<Camera>();
    camera.SetFarClipPlane(400);
    auto& controller = rig.AddComponent<CameraController>();
    controller.camera = Ref<Camera>(&camera);
    controller.stateGameplay.rotation = {8, 0, 0};
    // Closer than a battle's camera: the range is narrower, and stuck arrows should show.
    controller.closeZoom = 30;
    controller.farZoom = 60;
    controller.stateMenu = controller.stateGameplay;
    controller.ToGameplayView();
    return controller;
}

std::vector<Vector3> Seats(float middleX, float radius) {
    std::vector<Vector3> seats;
    for (int i = 0; i < SQUAD; ++i)
        seats.push_back({middleX + (float(i) - float(SQUAD - 1) / 2) * radius * 1.6f, PLATFORM_TOP,
                         float(i % 2) * 0.8f});
    return seats;
}

}  // namespace

void BuildRangeScene(Scene&) {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<PhysicsWorld>();
    AddDaylight(world);
    Physics::IgnoreLayerCollision(DAMAGEABLE_LAYER, RAGDOLL_LAYER);

    const ContentSet& content = GameContent::Current();
    // The materials and templates are the world's assets; these two only find them by name.
    PhysicsMaterials materials(world, content.Table<PhysicsMaterialDesc>());
    BattleTemplates templates(world, content, materials);

    AddPlatform(world, "Field", {0, 0, 4}, {260, 40, 40}, GROUND_LAYER, materials.Find("ground"));
    AddPlatform(world, "Left Tower", {-PLATFORM_X, PLATFORM_TOP, 0}, {14, PLATFORM_TOP, 6},
                CASTLE_LAYER, materials.Find("stone"));
    AddPlatform(world, "Right Tower", {PLATFORM_X, PLATFORM_TOP, 0}, {14, PLATFORM_TOP, 6},
                CASTLE_LAYER, materials.Find("wood"));

    auto left = std::make_shared<Squad>();
    left->unitTemplate = templates.FindArchetype("playerBowman")->prefab;
    left->team = 0;
    left->seats = Seats(-PLATFORM_X, templates.FindArchetype("playerBowman")->radius);
    auto right = std::make_shared<Squad>();
    right->unitTemplate = templates.FindArchetype("enemyBowman")->prefab;
    right->team = 1;
    right->seats = Seats(PLATFORM_X, templates.FindArchetype("enemyBowman")->radius);
    Muster(world, left);
    Muster(world, right);

    auto& director = world.CreateObject("Range").AddComponent<RangeDirector>();
    director.shooters = left;
    director.targets = right;
    director.cameraRig = Ref<CameraController>(&AddCameraRig(world, left->Middle()));
    director.preview = Ref<Trajectory>(&AddPreview(world));
}

BOWSIEGE_SANDBOX(range, "two squads on platforms: volleys, arrows sticking, ragdolls, the preview and camera",
                 BuildRangeScene);

}  // namespace bowsiege
