#include "app/sandboxes/SandboxScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"
#include "src/framework/camera/ThirdPersonCamera.h"
#include "src/framework/debug/BuildVersion.h"
#include "src/framework/debug/DebugMenu.h"
#include "src/framework/input/InputPanel.h"
#include "src/framework/input/Joystick.h"
#include "src/graphics/LightFlicker.h"

namespace bowsiege {

namespace {

using namespace engine;

// Rolls its object over the ground by the drag panel's input.
class RollOnInput final : public Cloneable<RollOnInput>, public Vantrel::IInputReceiver {
public:
    float speed = 4;  // metres per second at a full screen width of drag
    void UpdateInput(Vector2 input) override { input_ = input; }

protected:
    void Update() override {
        Vector3 p =
            GetTransform().Position() + Vector3(input_.x, 0, input_.y) * speed * Time::DeltaTime();
        p.x = std::clamp(p.x, -4.5f, 4.5f);
        p.z = std::clamp(p.z, -4.5f, 4.5f);
        GetTransform().SetPosition(p);
        GetTransform().Rotate(Vector3(input_.y, 0, -input_.x) * 360.0f * Time::DeltaTime());
    }

private:
    Vector2 input_{0};
};

// Until someone touches the screen, a pretend finger draws a slow circle with
// the joystick, so that a picture of the first second shows it at work.
class DemoFinger final : public Cloneable<DemoFinger> {
public:
    static constexpr int FINGER = 9;

protected:
    void Update() override {
        InputSystem& input = GetWorld().System<InputSystem>();
        for (const Pointer& p : input.Pointers())
            if (p.id != FINGER && p.pressed)
                done_ = true;
        ++frame_;
        Vector2 centre(float(input.ScreenWidth()) * 0.5f, float(input.ScreenHeight()) * 0.25f);
        if (done_ || frame_ > 240) {
            if (down_)
                input.PointerUp(FINGER, last_);
            down_ = false;
            if (frame_ > 240)
                SetEnabled(false);
            return;
        }
        if (frame_ == 5) {
            input.PointerDown(FINGER, centre);
            down_ = true;
            last_ = centre;
        } else if (down_) {
            float a = float(frame_) * 0.05f;
            float r = float(input.ScreenWidth()) * 0.08f;
            last_ = centre + Vector2(std::sin(a), std::cos(a) - 1) * r + Vector2(r * 0.6f, 0);
            input.PointerMove(FINGER, last_);
        }
    }

private:
    int frame_ = 0;
    bool down_ = false;
    bool done_ = false;
    Vector2 last_{0};
};

// What the debug menu's buttons reach.
Ref<Bowsiege::LightFlicker> flicker;
Ref<Vantrel::ThirdPersonCamera> rig;

struct SandboxDebug {
    static void ToggleFlicker() {
        if (flicker)
            flicker->SetEnabled(!flicker->Enabled());
    }
    static void CloseView() {
        if (rig)
            rig->SetView(Vantrel::CameraView(8, 30, Vector3(35, 20, 0), Vector3(0, 0.5f, 0)));
    }
    static void ResetView() {
        if (rig)
            rig->ResetView();
    }
};

SceneObject& Shape(World& world, PrimitiveType type, const char* name, Vector3 position,
                   Vector3 scale, const char* colour) {
    SceneObject& o = CreatePrimitive(world, type, name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(scale);
    if (auto* r = o.GetComponent<MeshRenderer>())
        r->GetMaterial().SetMainColor(colors::Hex(colour));
    return o;
}

void BuildWorld(World& world, Transform*& ball) {
    AddDaylight(world);

    SceneObject& lamp = world.CreateObject("Flickering Lamp");
    lamp.GetTransform().SetPosition(Vector3(-1.4f, 1.4f, -0.6f));
    auto& lampLight = lamp.AddComponent<Light>();
    lampLight.SetType(LightType::Point);
    lampLight.SetColor(colors::Hex("#FFB347"));
    lampLight.SetRange(3.5f);
    auto& flick = lamp.AddComponent<Bowsiege::LightFlicker>();
    flick.light = Ref<Light>(&lampLight);
    flicker = Ref<Bowsiege::LightFlicker>(&flick);

    Shape(world, PrimitiveType::Plane, "Ground", Vector3(0), Vector3(4, 1, 4), "#7BC86C");
    Shape(world, PrimitiveType::Box, "Stone", Vector3(-1.9f, 0.6f, 1.5f), Vector3(1.4f, 1.2f, 1.2f),
          "#C9C2B4");
    Shape(world, PrimitiveType::Cylinder, "Post", Vector3(2.1f, 1, 1.8f), Vector3(0.6f, 1, 0.6f),
          "#B5813F");
    Shape(world, PrimitiveType::Capsule, "Bowman", Vector3(0.9f, 0.9f, 3),
          Vector3(0.7f, 0.9f, 0.7f), "#E0483D");
    Shape(world, PrimitiveType::Box, "Crate", Vector3(-0.8f, 0.35f, 3.2f), Vector3(0.7f),
          "#8E9AA6");
    SceneObject& sphere =
        Shape(world, PrimitiveType::Sphere, "Ball", Vector3(0, 0.5f, 0), Vector3(1), "#3D7FE0");
    ball = &sphere.GetTransform();

    // The third-person rig follows the ball; its parts are set before it wakes.
    SceneObject& root = world.CreateObject("Camera Rig");
    root.SetActive(false);
    Transform& arm = world.CreateObject("Arm", &root.GetTransform()).GetTransform();
    Transform& pivot = world.CreateObject("Pivot", &arm).GetTransform();
    SceneObject& cameraObject = world.CreateObject("Main Camera", &pivot);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetFarClipPlane(200);
    auto& thirdPerson = root.AddComponent<Vantrel::ThirdPersonCamera>();
    thirdPerson.defaultView = Vantrel::CameraView(16, 38, Vector3(26, 0, 0), Vector3(0, 1, 0));
    thirdPerson.cameraArm = Ref<Transform>(&arm);
    thirdPerson.cameraPivot = Ref<Transform>(&pivot);
    thirdPerson.connectedCamera = Ref<Camera>(&camera);
    thirdPerson.target = Ref<Transform>(ball);
    root.SetActive(true);
    rig = Ref<Vantrel::ThirdPersonCamera>(&thirdPerson);
}

// The joystick's base, across, in interface units.
constexpr float JOYSTICK_BASE = 320;

void BuildInterface(World& world, Transform& ball) {
    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    auto& scaler = canvas.Owner().AddComponent<CanvasScaler>();

    // The drag panel covers the screen and catches the finger.
    RectTransform& panelRect = CreateUiObject("Drag Panel", canvas);
    panelRect.Stretch();
    panelRect.Owner().AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
    auto& panel = panelRect.Owner().AddComponent<Vantrel::InputPanel>();
    panel.SetReceiver(&ball.Owner().AddComponent<RollOnInput>());

    // A floating joystick: a translucent base where the finger lands, a white knob.
    RectTransform& area = CreateUiObject("Joystick", canvas);
    area.Stretch();
    RectTransform& base = CreateUiObject("Background", area);
    base.SetAnchors(Vector2(0), Vector2(0));
    base.SetSizeDelta(Vector2(JOYSTICK_BASE));
    auto& baseImage = base.Owner().AddComponent<Image>();
    baseImage.SetSprite(UiLook::Circle());
    baseImage.SetColor(colors::Hex("#4A2F1B", 0.35f));
    baseImage.SetRaycastTarget(false);
    RectTransform& knob = CreateUiObject("Handle", base);
    knob.SetSizeDelta(Vector2(140));
    auto& knobImage = knob.Owner().AddComponent<Image>();
    knobImage.SetSprite(UiLook::Circle());
    knobImage.SetColor(colors::Hex("#FFF6E5"));
    knobImage.SetRaycastTarget(false);
    auto& joystick = area.Owner().AddComponent<Vantrel::FloatingJoystick>(&base, &knob);
    // The panel measures a drag in screen widths and the canvas scales with the
    // width, so this puts the knob on the base's edge once the finger has moved
    // by the base's radius, whatever the window's size.
    joystick.sensifity = JOYSTICK_BASE * 0.5f / scaler.ReferenceResolution().x;

    // The debug menu, in the top-left corner above everything else.
    RectTransform& menuRect = CreateUiObject("Debug Menu", canvas);
    menuRect.Stretch();
    auto& menu = menuRect.Owner().AddComponent<Vantrel::DebugMenu>();
    menu.AddLabel("Build " + Vantrel::BuildVersion::Load(world).BuildNumber);
    menu.AddMethod({"ToggleFlicker", &SandboxDebug::ToggleFlicker},
                   Vantrel::DebugMethodAttribute("Flicker on/off"));
    menu.AddMethod({"CloseView", &SandboxDebug::CloseView},
                   Vantrel::DebugMethodAttribute("Close view"));
    menu.AddMethod({"ResetView", &SandboxDebug::ResetView},
                   Vantrel::DebugMethodAttribute("Reset view"));

    world.CreateObject("Demo Finger").AddComponent<DemoFinger>();
}

}  // namespace

void BuildSandboxScene(Scene&) {
    World& world = World::Current();
    // The command wires the window's events to the input and the interface's
    // draw data to the renderer; here the systems are made sure of.
    world.System<RenderSystem>();
    world.System<InputSystem>();
    world.System<UiSystem>();

    Transform* ball = nullptr;
    BuildWorld(world, ball);
    BuildInterface(world, *ball);
}

BOWSIEGE_SANDBOX(sandbox, "primitives, a flickering light, scene lighting, joystick and debug menu",
                 BuildSandboxScene);

}  // namespace bowsiege
