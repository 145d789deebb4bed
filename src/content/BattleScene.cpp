#include "content/BattleScene.h"

#include <string>

#include "content/AbilityTemplates.h"
#include "content/BattleSceneDesc.h"
#include "content/BattleTemplates.h"
#include "content/CastleTemplates.h"
#include "content/DestructionMaterials.h"
#include "content/GameContent.h"
#include "content/GroundTemplates.h"
#include "content/LevelCatalogue.h"
#include "content/PhysicsMaterials.h"
#include "content/models/LowPolyMesh.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/LevelService.h"
#include "gameplay/Layers.h"
#include "gameplay/battle/CameraController.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/building/BrickCutter.h"
#include "gameplay/building/BricksPattern.h"
#include "gameplay/building/BuildingWall.h"
#include "gameplay/building/WallSurface.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/Test.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/BombsAbility.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay_ui/BattleInterface.h"
#include "graphics/Daylight.h"
#include "graphics/Pictures.h"
#include "graphics/SceneLighting.h"

namespace Bowsiege {

namespace {

using namespace engine;

// Where the rig starts: over the player's side, at the castles' depth.
const Vector3 RIG_START{-30, 10, 0};
// The player's bomb ability in content/abilities.json.
constexpr const char* PLAYER_BOMBS = "bombs";
// The preview must read at the camera's farthest zoom.
constexpr float DOT_SCALE = 1.0f;
constexpr float GHOST_ALPHA = 0.35f;
const Color SUGGESTED_SHOT = colors::Hex("#8CF08C");
// The brick wall the brick cutter works on: at the strip's start, which is always flat.
constexpr float AID_WALL_WIDTH = 3;
constexpr float AID_WALL_HEIGHT = 1.2f;
constexpr float AID_WALL_INSET = 3;
constexpr float AID_WALL_DEPTH = 4;
const Color AID_WALL_COLOR = colors::Hex("#C47A52");

// The content's templates and assets, built into the world with the first battle
// scene and kept by it (as an asset) for every reload.
class BattleAssets final : public Object {
public:
    BattleAssets(World& world, const ContentSet& content)
        : Object("Battle Assets"),
          desc(content.Document<BattleSceneDesc>()),
          physics(world, content.Table<PhysicsMaterialDesc>()),
          battle(world, content, physics),
          masonry(world, content.Table<DestructionMaterialDesc>()),
          castles(world, content, battle, masonry),
          ground(world, content.Document<GroundDesc>(), physics.Find("ground")),
          abilities(world, content, battle),
          catalogue(world, content),
          chest(BuildChest(world, desc.chest)),
          dot(BuildDot(world)) {}

    static BattleAssets& Of(World& world) {
        if (auto found = world.FindAssetsOfType<BattleAssets>(); !found.empty())
            return *found.front();
        return world.AddAsset<BattleAssets>(world, GameContent::Current());
    }

    BattleSceneDesc desc;
    PhysicsMaterials physics;
    BattleTemplates battle;
    DestructionMaterials masonry;
    CastleTemplates castles;
    GroundTemplates ground;
    AbilityTemplates abilities;
    LevelCatalogue catalogue;
    Chest& chest;
    SpriteRenderer& dot;

private:
    // A banded box standing on its origin, one unit on every side before the
    // template's scale gives it its size: the scale's x is also the step of the
    // places the level tries for it.
    static Chest& BuildChest(World& world, const ChestDesc& desc) {
        SceneObject& root = world.CreateTemplate("Chest");
        root.SetLayer(DAMAGEABLE_LAYER);
        root.GetTransform().SetLocalScale(desc.size);
        LowPolyMesh mesh;
        mesh.Box({0, 0.5f, 0}, {1, 1, 1}, desc.body);
        for (float x : {-0.3f, 0.3f}) mesh.Box({x, 0.5f, 0}, {0.08f, 1.02f, 1.02f}, desc.bands);
        root.AddComponent<MeshFilter>().SetSharedMesh(mesh.Finish("Chest"));
        root.AddComponent<MeshRenderer>().SetSharedMaterial(
            world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque));
        auto& box = root.AddComponent<BoxCollider>();
        box.SetCenter({0, 0.5f, 0});
        auto& chest = root.AddComponent<Chest>();
        chest.height = desc.height;
        chest.health = desc.health;
        return chest;
    }

    static SpriteRenderer& BuildDot(World& world) {
        auto& sprite = world.CreateTemplate("Trajectory Dot").AddComponent<SpriteRenderer>();
        sprite.SetSprite(&Pictures::Shared().Get("aim_dot"));
        return sprite;
    }
};

CameraController& AddCameraRig(World& world, const BattleCameraDesc& desc) {
    SceneObject& rig = world.CreateObject("Camera Rig");
    rig.GetTransform().SetPosition(RIG_START);
    SceneObject& eye = world.CreateObject("Main Camera", &rig.GetTransform());
    auto& camera = eye.AddComponent<Camera>();
    camera.SetFieldOfView(desc.fieldOfView);
    camera.SetFarClipPlane(desc.farClip);
    auto& controller = rig.AddComponent<CameraController>();
    controller.camera = &camera;
    controller.closeZoom = desc.closeZoom;
    controller.farZoom = desc.farZoom;
    controller.stateGameplay = {desc.gameplay.offset, desc.gameplay.rotation};
    controller.stateMenu = {desc.menu.offset, desc.menu.rotation};
    return controller;
}

Trajectory& AddTrajectory(World& world, const char* name, SpriteRenderer& dot) {
    auto& trajectory = world.CreateObject(name).AddComponent<Trajectory>();
    trajectory.spritePrefab = &dot;
    trajectory.spriteScale = DOT_SCALE;
    return trajectory;
}

PlayerController& AddPlayerSide(World& world, BattleAssets& assets) {
    auto& side = world.CreateObject("Player Side").AddComponent<PlayerController>();
    // Both sides wait for the level's first turn; enabled, a side would start its turn.
    side.SetEnabled(false);
    side.SetTeam(0);
    side.maxPower = assets.desc.player.maxPower;
    side.trajectory = &AddTrajectory(world, "Trajectory", assets.dot);
    Trajectory& ghost = AddTrajectory(world, "Ghost Trajectory", assets.dot);
    ghost.spritesAlpha = GHOST_ALPHA;
    side.ghostTrajectory = &ghost;
    Trajectory& correct = AddTrajectory(world, "Correct Trajectory", assets.dot);
    correct.color = SUGGESTED_SHOT;
    side.correctTrajectory = &correct;
    side.bombAbility = assets.abilities.FindBombs(PLAYER_BOMBS);
    return side;
}

// The level of the sequence the scene is built for, read as the level will read it.
LevelFeature CurrentFeature(const LevelCollection& catalogue) {
    Vantrel::LevelService& service = Vantrel::LevelService::Instance();
    service.Setup(catalogue);
    const Vantrel::LevelSequenceInfo info = service.CurrentSequenceInfo();
    const LevelPack& pack = catalogue.GetLevelPack(info.pack);
    if (info.levelInPack >= pack.LevelsCount())
        return LevelFeature::Default;
    const LevelType* type = pack.Levels[size_t(info.levelInPack)]->Type;
    return type ? type->Feature() : LevelFeature::Default;
}

// Gold and Draka levels are fought against a castle of the scene's own, not one the
// level picks from a collection.
void AddSceneEnemyCastle(World& world, const BattleAssets& assets, AIController& side) {
    const LevelFeature feature = CurrentFeature(assets.catalogue.Collection());
    if (feature != LevelFeature::Gold && feature != LevelFeature::Draka)
        return;
    const CastleCollection* collection = assets.castles.FindCollection(LevelFeatureName(feature));
    const Castle* prefab = collection ? collection->GetCastlePrefab(0) : nullptr;
    if (prefab)
        side.SetCastle(world.Instantiate(prefab->Owner()).GetComponent<Castle>());
}

ParticleSystem& AddLevelUpEffect(World& world, const LevelUpEffectDesc& desc) {
    auto& effect = world.CreateObject("Level Up Effect").AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.looping = false;
    effect.duration = desc.lifetime;
    effect.startLifetime = {desc.lifetime * 0.5f, desc.lifetime};
    effect.startSpeed = {desc.speed * 0.5f, desc.speed};
    effect.startSize = {desc.size * 0.5f, desc.size};
    effect.startColor = desc.color;
    effect.bursts = {{0, desc.count}};
    effect.shape = ParticleShape::Hemisphere;
    effect.shapeRadius = 0.6f;
    effect.sizeOverLifetimeEnd = 0;
    // It stays in the scene for the next upgrade.
    effect.stopAction = ParticleStopAction::None;
    return effect;
}

// Space knocks a piece out of the enemy castle: the destruction test on its largest
// body, once the level has built the castle.
class EnemyCastleTest final : public Cloneable<EnemyCastleTest> {
public:
    Ref<AIController> side;

protected:
    void Start() override {
        const Castle* castle = side ? side->Castle() : nullptr;
        if (!castle)
            return;
        DestructionBody* largest = nullptr;
        for (DestructionBody* body : castle->Owner().GetComponentsInChildren<DestructionBody>())
            if (!largest || body->pieces.size() > largest->pieces.size())
                largest = body;
        if (largest)
            Owner().AddComponent<Test>().target = largest;
    }
};

// Space cuts a brick out of a short wall at the strip's start.
void AddBrickCutter(World& world, const GroundTemplates& ground) {
    SceneObject& wall = world.CreateObject("Brick Wall");
    wall.GetTransform().SetPosition(ground.Offset() + Vector3(AID_WALL_INSET, 0, AID_WALL_DEPTH));
    auto& surface = wall.AddComponent<WallSurface>();
    surface.bounds = Rect(0, 0, AID_WALL_WIDTH, AID_WALL_HEIGHT);
    auto& pattern = wall.AddComponent<BricksPattern>();
    auto material = std::make_shared<Material>(
        *world.System<RenderSystem>().DefaultMaterial(ShaderKind::Lit, BlendMode::Opaque));
    material->SetMainColor(AID_WALL_COLOR);
    auto& element = AddBuildingElement<BuildingWall>(wall, surface, pattern, std::move(material));
    element.Build();
    wall.AddComponent<BrickCutter>().element = &element;
}

}  // namespace

void BuildBattleScene(Scene&, const BattleSceneOptions& options) {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<PhysicsWorld>();
    BattleAssets& assets = BattleAssets::Of(world);

    AddDaylight(world, assets.desc.daylight);
    CameraController& camera = AddCameraRig(world, assets.desc.camera);
    assets.ground.AddGround(world);
    PlayerController& player = AddPlayerSide(world, assets);
    auto& enemy = world.CreateObject("Enemy Side").AddComponent<AIController>();
    enemy.SetEnabled(false);
    enemy.playerSide = &player;
    AddSceneEnemyCastle(world, assets, enemy);
    ParticleSystem& levelUp = AddLevelUpEffect(world, assets.desc.levelUpEffect);
    world.CreateObject("Proposal Manager").AddComponent<Vantrel::ProposalManager>();

    // The level comes before the level controller: the controller's creation puts
    // the pack's flags on the enemy castle the level has built by then.
    auto& level = world.CreateObject("Level").AddComponent<Level>();
    level.playerController = &player;
    level.aIController = &enemy;
    level.cameraController = &camera;
    level.levelUpVfx = &levelUp;
    level.chestPrefab = &assets.chest;
    level.playerCastleCollection = assets.castles.FindCollection("player");
    level.aiCastleCollection = assets.castles.FindCollection("Default");
    level.bossCastleCollection = assets.castles.FindCollection("Boss");
    level.debugKeys = options.developerAids;
    world.CreateObject("Level Controller").AddComponent<LevelController>().levelCollection =
        &assets.catalogue.Collection();

    // After the level, which the interface's controller finds when the scene wakes.
    AddBattleInterface(world);

    if (options.developerAids) {
        world.CreateObject("Castle Test").AddComponent<EnemyCastleTest>().side = &enemy;
        AddBrickCutter(world, assets.ground);
    }
}

void RegisterBattleScene(World& world, const BattleSceneOptions& options) {
    world.RegisterScene(BATTLE_SCENE_INDEX, "Battle",
                        [options](Scene& scene) { BuildBattleScene(scene, options); });
}

}  // namespace Bowsiege
