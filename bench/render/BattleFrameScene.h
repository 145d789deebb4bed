/*
 * Fills a caller's world once, in the constructor, and afterwards changes only the clock and the
 * arrows, so each timed frame gives the renderer nearly the same work. The objects belong to the
 * world; the struct keeps plain pointers to the components that are needed later. Call MoveArrows
 * before the render system advances, builds and draws a frame. Positions, turns and colours all
 * come from loop indices, so every run builds the same scene.
 */
#pragma once

// One battle-sized frame for the renderer: a castle wall of 2,000 bricks
// sharing one mesh and material, 100 trajectory dots, 3 arrow trails, an
// effect of 200 particles and 40 interface images over it. The benchmark
// times it and a test holds its draw-call budget.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"

namespace bench_scene {

struct BattleFrameScene {
    static constexpr int BRICKS = 2000;
    static constexpr int DOTS = 100;
    static constexpr int TRAILS = 3;
    static constexpr int PARTICLES = 200;
    static constexpr int WIDGETS = 40;

    // Held by reference, so the world has to outlive the use of this scene.
    engine::World& world;
    engine::RenderSystem& render;
    std::vector<engine::TrailRenderer*> trails;
    engine::ParticleSystem* particles = nullptr;
    std::shared_ptr<engine::Texture> dotTexture;
    // The dots' renderers get a raw pointer to this sprite, so it must stay alive while they are
    // drawn.
    std::unique_ptr<engine::Sprite> dot;

    explicit BattleFrameScene(engine::World& w)
        : world(w), render(w.System<engine::RenderSystem>()) {
        using namespace engine;
        world.System<InputSystem>().SetScreenSize(render.ScreenWidth(), render.ScreenHeight());

        auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
        camera.GetTransform().SetPosition({0, 6, -38});
        camera.GetTransform().SetEulerAngles({5, 0, 0});
        camera.SetFieldOfView(40);
        auto& sun = world.CreateObject("Sun").AddComponent<Light>();
        sun.GetTransform().SetEulerAngles({40, 30, 0});

        auto ground = std::make_shared<Material>("Grass");
        ground->SetMainColor(colors::Hex("#7BC86C"));
        SceneObject& g = CreatePrimitive(world, PrimitiveType::Box, "Ground");
        g.GetTransform().SetLocalScale({300, 1, 300});
        // With a box one unit on a side, a centre at -0.5 puts the top face at y = 0, just under
        // the lowest bricks.
        g.GetTransform().SetPosition({0, -0.5f, 100});
        g.GetComponent<MeshRenderer>()->SetSharedMaterial(ground);

        // 32 bricks wide, 63 high (all in view), a little turned as the brickwork pattern lays
        // them.
        auto stone = std::make_shared<Material>("Stone");
        stone->SetMainColor(colors::Hex("#C9C2B4"));
        const MeshPtr& box = render.PrimitiveMesh(PrimitiveType::Box);
        SceneObject& wall = world.CreateObject("Wall");
        for (int i = 0; i < BRICKS; ++i) {
            // Fills row by row from the bottom: brick 1999 is column 15 of row 62, so the top row
            // is half full.
            int column = i % 32, row = i / 32;
            SceneObject& b = world.CreateObject("Brick", &wall.GetTransform());
            b.AddComponent<MeshFilter>().SetSharedMesh(box);
            b.AddComponent<MeshRenderer>().SetSharedMaterial(stone);
            // Odd rows shift by half of the 0.5 brick spacing. Brick 33 is column 1 of row 1, at x
            // = -8 + 0.5 + 0.25 = -7.25 and y = 0.385.
            float offset = (row % 2) * 0.25f;
            b.GetTransform().SetLocalPosition(
                {-8.0f + column * 0.5f + offset, 0.125f + row * 0.26f, 4});
            b.GetTransform().SetLocalScale({0.48f, 0.24f, 0.5f});
            // The turn runs through -2, 0, 2, -1 and 1 degrees and repeats every five bricks.
            b.GetTransform().SetLocalEulerAngles({0, float((i * 7) % 5) - 2.0f, 0});
        }

        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The centre lies between pixels 7 and 8, which keeps the disc symmetric.
                float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
                uint8_t* p = &px[size_t(y * 16 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Pixels on the border are at least 7.5 from the centre, and 56.25 is over the
                // limit, so the outermost ring stays transparent.
                p[3] = dx * dx + dy * dy < 56 ? 255 : 0;
            }
        dotTexture = std::make_shared<Texture>("Dot", 16, 16, px);
        dot = std::make_unique<Sprite>("Dot", dotTexture, Vector4(0), 64.0f);
        for (int i = 0; i < DOTS; ++i) {
            float t = float(i) / DOTS;
            SceneObject& d = world.CreateObject("Dot");
            // A parabola from y = 2 that peaks at dot 50, at x = -3 and y = 12. The fade below
            // follows the same t and leaves the last dot an alpha of 0.01.
            d.GetTransform().SetPosition({-18 + 30 * t, 2 + 40 * t * (1 - t), -2});
            auto& s = d.AddComponent<SpriteRenderer>();
            s.SetSprite(dot.get());
            s.SetBillboard(true);
            s.SetColor({1, 1, 1, 1 - t});
        }

        for (int i = 0; i < TRAILS; ++i) {
            SceneObject& arrow = world.CreateObject("Arrow");
            arrow.GetTransform().SetPosition({-6.0f + i, 5.0f + i, -3});
            auto& trail = arrow.AddComponent<TrailRenderer>();
            trail.SetTime(0.5f);
            trail.SetStartWidth(0.15f);
            trail.GetMaterial().SetFloat("Alpha", 1);
            trails.push_back(&trail);
        }

        SceneObject& fx = world.CreateObject("Explosion");
        // Switched off during setup, so that the system becomes active with its burst and limits
        // already in place.
        fx.SetActive(false);
        fx.GetTransform().SetPosition({4, 3, 0});
        particles = &fx.AddComponent<ParticleSystem>();
        particles->looping = true;
        particles->duration = 1;
        particles->bursts = {{0, PARTICLES}};
        particles->maxParticles = PARTICLES;
        // One burst fills the particle limit, and the particles far outlive the one-second loop.
        // Later bursts find no room, which holds the count at 200 until the first ones expire.
        particles->startLifetime = 100;
        particles->startSpeed = FloatRange(0.5f, 2);
        particles->startSize = FloatRange(0.2f, 0.5f);
        particles->startColor = colors::Hex("#F29B30");
        fx.SetActive(true);

        RectTransform& canvas = CreateUiObject("Canvas");
        canvas.Owner().AddComponent<Canvas>();
        canvas.Owner().AddComponent<CanvasScaler>();
        for (int i = 0; i < WIDGETS; ++i) {
            RectTransform& r = CreateUiObject("Widget " + std::to_string(i), canvas);
            // A HUD's worth of buttons and icons along the bottom of the screen.
            r.SetAnchors({0, 0}, {0, 0});
            r.SetPivot({0, 0});
            r.SetSizeDelta({i % 2 ? 90.0f : 160.0f, 70});
            // Eight to a row, five rows. Widget 9 sits at (168, 130). The 160-wide even widgets
            // reach 32 units over their right-hand neighbour, since the spacing is 128.
            r.SetAnchoredPosition({40 + float(i % 8) * 128, 40 + float(i / 8) * 90});
            auto& image = r.Owner().AddComponent<Image>();
            image.SetSprite(i % 2 ? UiLook::Circle() : UiLook::Button());
            image.SetColor(i % 2 ? UiLook::Orange() : UiLook::Green());
        }
        render.SetUiDrawData(&world.System<UiSystem>().DrawData());
    }

    // What moves between frames: the clock, and the arrows, whose trails grow
    // and age (half a second of points each); an arrow that has crossed the
    // view starts again as a new one.
    void MoveArrows(float dt) {
        // Sets the clock directly, without running a world frame.
        engine::TimeState& time = world.GetTimeState();
        time.time += dt;
        time.deltaTime = dt;
        for (auto* t : trails) {
            engine::Transform& at = t->GetTransform();
            at.Translate({6 * dt, 1 * dt, 0}, true);
            if (at.Position().x > 8) {
                // A crossing of 14 units at 6 per second takes about 2.33 seconds and climbs as
                // much, so this step back returns the arrow close to where its lap began.
                at.Translate({-14, -2.3f, 0}, true);
                // Cleared after the jump, or the old points would be joined to the new position by
                // a streak across the view.
                t->Clear();
            }
        }
    }
};

}  // namespace bench_scene
