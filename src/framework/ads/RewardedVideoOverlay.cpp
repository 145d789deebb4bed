/*
 * Builds the video's screen in code and redraws it from the network's current video. Create lays
 * out the canvas and its parts, links the changing ones to the component and wires both buttons to
 * the video. Each Update then calls Refresh, which copies the countdown into the text and the bar.
 * The overlay keeps no video state of its own and does not take itself down: LocalAdNetwork
 * destroys it on close.
 */
#include "framework/ads/RewardedVideoOverlay.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"
#include "framework/ads/LocalAdNetwork.h"

namespace Vantrel {

using engine::RectTransform;
using engine::UiLook;
using engine::Vector2;

namespace {

// Interface units of the 1080 x 1920 portrait reference.
constexpr float MARGIN = 40;
constexpr float CORNER_BUTTON = 120;

// The anchor doubles as the pivot, so position is the offset between matching points of child and
// parent. With anchor (1, 1) and position (-40, -40), the child's top right corner sits 40 units
// in from the parent's on both axes.
RectTransform& Place(RectTransform& parent, const char* name, Vector2 anchor, Vector2 size,
                     Vector2 position) {
    RectTransform& rect = engine::CreateUiObject(name, parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Text& Label(RectTransform& parent, const char* name, const std::string& text, int size,
                    engine::Color color, bool outlined) {
    RectTransform& rect = engine::CreateUiObject(name, parent);
    rect.Stretch();
    auto& label = rect.Owner().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFont(engine::Font::Bold());
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(color);
    // Touches must reach the button or backdrop under the text, so the label itself takes none.
    label.SetRaycastTarget(false);
    if (outlined)
        label.SetOutline(UiLook::Outline(), 4);
    return label;
}

// Adds the image and button to the rect's own object and the text to a stretched child, so the
// label follows the button's size.
engine::Button& MakeButton(RectTransform& rect, engine::Color color, const std::string& text,
                           int fontSize) {
    auto& image = rect.Owner().AddComponent<engine::Image>();
    auto& button = rect.Owner().AddComponent<engine::Button>();
    UiLook::StyleButton(image, button, color);
    Label(rect, "Label", text, fontSize, engine::colors::WHITE, true);
    return button;
}

}  // namespace

engine::SceneObject& RewardedVideoOverlay::Create(engine::World& world, LocalAdNetwork& network) {
    RectTransform& root = engine::CreateUiObject("Rewarded Video");
    auto& canvas = root.Owner().AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(SORTING_ORDER);
    root.Owner().AddComponent<engine::CanvasScaler>();
    // Scene loads leave this root alone, so its removal depends on the network's explicit Destroy.
    world.DontDestroyOnLoad(root.Owner());

    // The backdrop takes every touch, so nothing of the game below can be pressed.
    RectTransform& backdrop = engine::CreateUiObject("Backdrop", root);
    backdrop.Stretch();
    backdrop.Owner().AddComponent<engine::Image>().SetColor(engine::colors::Hex("#1B120B", 0.92f));

    // On the 1080-unit reference width, a 900-unit card leaves 90 units on each side.
    RectTransform& card = Place(root, "Ad", Vector2(0.5f), Vector2(900, 900), Vector2(0, 80));
    UiLook::StylePanel(card.Owner().AddComponent<engine::Image>());
    RectTransform& title =
        Place(card, "Title", Vector2(0.5f, 1), Vector2(820, 160), Vector2(0, -60));
    Label(title, "Text", "Bowsiege", 96, UiLook::DarkText(), false);
    RectTransform& pitch = Place(card, "Pitch", Vector2(0.5f), Vector2(820, 300), Vector2(0, 0));
    Label(pitch, "Text", "A test video of the\nlocal ad network", 48, UiLook::DarkText(), false);
    RectTransform& ctaRect =
        Place(card, "Call To Action", Vector2(0.5f, 0), Vector2(600, 150), Vector2(0, 60));

    RectTransform& closeRect =
        Place(root, "Close", Vector2(1), Vector2(CORNER_BUTTON), Vector2(-MARGIN, -MARGIN));
    RectTransform& countdownRect =
        Place(root, "Countdown", Vector2(0, 1), Vector2(520, 120), Vector2(MARGIN, -MARGIN));

    // Centred on 1080 units, a width of 1000 leaves 40 at each side, equal to MARGIN.
    RectTransform& track =
        Place(root, "Progress", Vector2(0.5f, 0), Vector2(1000, 24), Vector2(0, MARGIN));
    auto& trackImage = track.Owner().AddComponent<engine::Image>();
    trackImage.SetSprite(UiLook::Rounded());
    trackImage.SetType(engine::Image::Type::Sliced);
    trackImage.SetColor(engine::colors::Hex("#FFF6E5", 0.25f));
    // The fill spans the whole track and is cut by its fill amount, so progress never changes its
    // rect.
    RectTransform& fill = engine::CreateUiObject("Fill", track);
    fill.Stretch();
    auto& fillImage = fill.Owner().AddComponent<engine::Image>();
    fillImage.SetSprite(UiLook::Rounded());
    fillImage.SetType(engine::Image::Type::Filled);
    fillImage.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImage.SetColor(UiLook::Orange());
    fillImage.SetRaycastTarget(false);

    auto& overlay = root.Owner().AddComponent<RewardedVideoOverlay>();
    overlay.progress = engine::Ref<engine::Image>(&fillImage);
    overlay.network = &network;
    overlay.countdown = engine::Ref<engine::Text>(
        &Label(countdownRect, "Text", "", 48, engine::colors::WHITE, true));
    // Overrides the centring done by Label, so the text starts at the left edge and stays put as
    // its length changes.
    overlay.countdown->SetAlignment(engine::TextAnchor::MiddleLeft);
    // Red like every close button of the game; grey would read as disabled.
    overlay.closeButton = engine::Ref<engine::Button>(&UiLook::MakeCloseButton(closeRect));
    Label(closeRect, "Cross", "X", 64, engine::colors::WHITE, true);
    overlay.callToAction =
        engine::Ref<engine::Button>(&MakeButton(ctaRect, UiLook::Green(), "Play now", 56));
    // The video is looked up at each press instead of being captured, so a press with no video
    // does nothing. The network is held by reference and must outlive these listeners.
    overlay.closeButton->onClick.AddListener([&network] {
        if (LocalRewardedVideo* video = network.Video())
            video->PressClose();
    });
    overlay.callToAction->onClick.AddListener([&network] {
        if (LocalRewardedVideo* video = network.Video())
            video->PressCallToAction();
    });
    // Fills in the empty countdown text at once, without waiting for the first Update.
    overlay.Refresh();
    return root.Owner();
}

void RewardedVideoOverlay::Update() {
    Refresh();
}

void RewardedVideoOverlay::Refresh() {
    LocalRewardedVideo* video = network ? network->Video() : nullptr;
    if (!video || !countdown)
        return;
    // At 6 s of 15 the bar stands at 0.4 and the text says 9 s. A duration of 0 or less shows a
    // full bar and avoids the division.
    if (progress)
        progress->SetFillAmount(video->Duration() > 0 ? float(video->Elapsed() / video->Duration())
                                                      : 1.0f);
    int left = video->SecondsLeft();
    countdown->SetText(video->RewardGranted() ? "Reward granted"
                                              : "Reward in " + std::to_string(left) + " s");
}

}  // namespace Vantrel
