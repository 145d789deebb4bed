/*
 * Builds a small lit scene with a button that plays a rewarded video and a line of text that
 * reports the result. The builder makes the systems first, then the world, the ad manager and
 * finally the interface. Two paths lead to the same Offer call: a routine that waits for a loaded
 * video, and a click on the button. Both go through one guard, whose callback writes the outcome
 * to the status text handed over by the builder.
 */
#include <string>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/RewardedVideoButtonGuard.h"

namespace bowsiege {

namespace {

using namespace engine;

// Offers the local network's rewarded video on an orange button, presses it
// once by itself as soon as a video is loaded, and shows how the last one ended.
class RewardedVideoDemo final : public Cloneable<RewardedVideoDemo> {
public:
    Ref<Text> status;
    void Offer() {
        guard.Request("sandbox_offer", [this](bool reward) {
            // The text is held by a Ref that may be empty, so a result with no label to show it is
            // dropped.
            if (status)
                status->SetText(reward ? "Reward earned" : "No reward");
        });
    }

protected:
    void Start() override { StartRoutine(OfferWhenLoaded()); }

private:
    Routine OfferWhenLoaded() {
        // The condition covers a missing manager too, so the wait goes on until one exists and has
        // a video loaded; Offer then runs once.
        co_await WaitUntil([] {
            auto* ads = Vantrel::AdvertisementManager::Instance();
            return ads && ads->RewardedAvailable();
        });
        Offer();
    }
    Vantrel::RewardedVideoButtonGuard guard;
};

Text& AddLabel(RectTransform& parent, const std::string& text, int size, Color color) {
    RectTransform& rect = CreateUiObject("Label", parent);
    rect.Stretch();
    auto& label = rect.Owner().AddComponent<Text>();
    label.SetText(text);
    label.SetFont(Font::Bold());
    label.SetFontSize(size);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(color);
    label.SetOutline(UiLook::Outline(), 4);
    // The label covers its whole parent, so as a raycast target it would lie over the button and
    // take the press.
    label.SetRaycastTarget(false);
    return label;
}

void BuildRewardedVideoScene(Scene&) {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<InputSystem>();
    world.System<UiSystem>();

    AddDaylight(world);
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3(0, 4, -9));
    cameraObject.GetTransform().LookAt(Vector3(0, 0, 2));
    cameraObject.AddComponent<Camera>().SetFarClipPlane(100);
    SceneObject& ground = CreatePrimitive(world, PrimitiveType::Plane, "Lawn");
    ground.GetTransform().SetLocalScale(Vector3(3, 1, 3));
    ground.GetComponent<MeshRenderer>()->GetMaterial().SetMainColor(colors::Hex("#7BC86C"));

    world.CreateObject("AdvertisementManager")
        .AddComponent<Vantrel::AdvertisementManager>()
        .Setup(Settings::Current().RewardedAdUnitId());

    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    RectTransform& offer = CreateUiObject("Watch Video", canvas);
    offer.SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
    offer.SetPivot(Vector2(0.5f, 0));
    offer.SetSizeDelta(Vector2(560, 160));
    // Anchor and pivot are both at the bottom centre, so the button spans 240 to 400 units above
    // the canvas's lower edge.
    offer.SetAnchoredPosition(Vector2(0, 240));
    auto& image = offer.Owner().AddComponent<Image>();
    auto& button = offer.Owner().AddComponent<Button>();
    UiLook::StyleButton(image, button, UiLook::Orange());
    AddLabel(offer, "Watch video", 56, colors::WHITE);

    RectTransform& statusRect = CreateUiObject("Status", canvas);
    statusRect.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
    statusRect.SetPivot(Vector2(0.5f, 1));
    statusRect.SetSizeDelta(Vector2(900, 120));
    // Measured from the top edge, y is negative downwards: the box runs from 200 to 320 units
    // below it.
    statusRect.SetAnchoredPosition(Vector2(0, -200));
    auto& demo = canvas.Owner().AddComponent<RewardedVideoDemo>();
    demo.status = Ref<Text>(&AddLabel(statusRect, "", 64, colors::WHITE));
    // The listener keeps a reference to the component, which therefore has to live as long as the
    // button can be clicked.
    button.onClick.AddListener([&demo] { demo.Offer(); });
}

}  // namespace

BOWSIEGE_SANDBOX(ads,
                 "the local ad network's rewarded video: countdown, close button, call to action",
                 BuildRewardedVideoScene);

}  // namespace bowsiege
