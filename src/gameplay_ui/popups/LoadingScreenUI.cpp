/*
 * Lays out the start-up screen and runs it. BuildLoadingScreen creates the objects and hands the
 * component its fill image and the consent template; Update then moves the bar by elapsed time,
 * not by measured loading work. Two sources, the ad manager and the loader, can ask for consent,
 * and both lead to OnGDPRRequest, which acts on the first request only.
 */
#include "gameplay_ui/popups/LoadingScreenUI.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLook.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/start/Loader.h"
#include "gameplay_ui/popups/PopupTemplates.h"
#include "gameplay_ui/popups/PopupWidgets.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

using namespace engine;
using Vantrel::AdvertisementManager;
using Vantrel::Loader;

void LoadingScreenUI::OnEnable() {
    manager = Ref<AdvertisementManager>(AdvertisementManager::Instance());
    loader = Ref<Loader>(Loader::Instance());
    // The handlers capture a bare this, so they are valid only while subscribed: OnDisable has to
    // remove them before the component goes away. Either service may be absent.
    if (manager)
        requestedToken = manager->OnGDPRRequested += [this] { OnGDPRRequest(); };
    if (loader)
        forcedToken = loader->OnForceGDPR += [this] { OnGDPRRequest(); };
}

void LoadingScreenUI::OnDisable() {
    // The ad service outlives this scene.
    if (manager)
        manager->OnGDPRRequested -= requestedToken;
    if (loader)
        loader->OnForceGDPR -= forcedToken;
    requestedToken = forcedToken = 0;
}

void LoadingScreenUI::OnGDPRRequest() {
    if (gdprRequested)
        return;
    // Raised before the template is checked and not lowered again here, so a request from the
    // other source, or a repeated one, returns at the top.
    gdprRequested = true;
    if (!gdprPopupPrefab)
        return;
    UIGDPRPopup& popup = Instantiate(*gdprPopupPrefab, &GetTransform());
    gdprPopup = Ref<UIGDPRPopup>(&popup);
    Ref<UIGDPRPopup> shown(&popup);
    // The popup reports back through this callback, and its whole object is destroyed then, not
    // just hidden. The Ref covers a popup that is already gone.
    popup.Show([shown] {
        if (shown)
            Destroy(shown->Owner());
    });
}

float LoadingScreenUI::ProgressAt(float seconds) {
    // Exponential approach: 0 at the start, 0.9 * (1 - 1/e), about 0.57, after 1.5 seconds and
    // about 0.78 after 3, never above the ceiling. Negative times count as 0.
    return PROGRESS_CEILING * (1 - std::exp(-std::max(seconds, 0.0f) / PROGRESS_SECONDS));
}

void LoadingScreenUI::Update() {
    shownSeconds += Time::DeltaTime();
    if (progressFill)
        progressFill->SetFillAmount(ProgressAt(shownSeconds));
}

namespace {

const Color SKY = colors::Hex("#8FD3FF");
const Color HORIZON = colors::Hex("#E6F6FF");
const Color GRASS = colors::Hex("#7BC86C");
const Color EARTH = colors::Hex("#A9784F");
constexpr float GROUND_SHARE = 0.24f;
constexpr int SKY_BANDS = 24;
constexpr float GRASS_HEIGHT = 60;
constexpr Vector2 BAR_SIZE{760, 70};

Image& Band(RectTransform& parent, const char* name, Vector2 min, Vector2 max, Color color) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.SetAnchors(min, max);
    // With no size beyond the anchors the band covers exactly its share of the parent, whatever
    // the screen's resolution.
    rect.SetSizeDelta(Vector2(0));
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

LoadingScreenUI& BuildLoadingScreen(World& world) {
    RectTransform& canvas = CreateUiObject("Loading Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    RectTransform& screen = CreateUiObject("Loading Screen", canvas);
    screen.Stretch();

    // The sky fades from its top colour to the horizon in narrow bands; the ground is grass over
    // earth.
    for (int band = 0; band < SKY_BANDS; ++band) {
        // The sky's 0.76 of the height is cut into 24 equal parts: band 0 runs from 0.24 to about
        // 0.272 and band 23 ends at 1. A band's upper edge uses the same formula as the next one's
        // lower edge, so they meet.
        float from = GROUND_SHARE + (1 - GROUND_SHARE) * float(band) / SKY_BANDS;
        float to = GROUND_SHARE + (1 - GROUND_SHARE) * float(band + 1) / SKY_BANDS;
        // Dividing by one less than the band count lets the lowest band be pure horizon and the
        // top one pure sky colour.
        Color color = glm::mix(HORIZON, SKY, float(band) / float(SKY_BANDS - 1));
        Band(screen, "Sky", Vector2(0, from), Vector2(1, to), color);
    }
    Image& earth = Band(screen, "Earth", Vector2(0, 0), Vector2(1, GROUND_SHARE), EARTH);
    RectTransform& grass = CreateUiObject("Grass", *RectTransform::Of(earth.Owner()));
    // Anchored to the earth's top edge with the pivot at its own top, the strip reaches 60 units
    // down into the earth at full width.
    grass.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    grass.SetPivot(Vector2(0.5f, 1));
    grass.SetSizeDelta(Vector2(0, GRASS_HEIGHT));
    Image& grassImage = grass.Owner().AddComponent<Image>();
    grassImage.SetColor(GRASS);
    grassImage.SetRaycastTarget(false);

    using namespace popup_widgets;
    Picture(screen, "rays", Vector2(0.5f, 0.68f), Vector2(760)).SetColor(Vector4(1, 1, 1, 0.6f));
    Picture(screen, "crown", Vector2(0.5f, 0.73f), Vector2(260));
    BrightLabel(screen, "Title", "BOWSIEGE", 150, Vector2(0.5f, 0.6f), Vector2(1000, 200))
        .SetOutline(UiLook::Outline(), 8);

    // The bar: a dark outline around a cream track with a green fill.
    RectTransform& bar = CreateUiObject("Progress", screen);
    bar.SetAnchors(Vector2(0.5f, 0.36f), Vector2(0.5f, 0.36f));
    // The outline is added twice to each dimension, once for either side, which leaves an even rim
    // around the track.
    bar.SetSizeDelta(BAR_SIZE + Vector2(2 * UiLook::OUTLINE));
    Image& frame = bar.Owner().AddComponent<Image>();
    frame.SetSprite(UiLook::Rounded());
    frame.SetType(Image::Type::Sliced);
    frame.SetColor(UiLook::Outline());
    frame.SetRaycastTarget(false);
    RectTransform& track = CreateUiObject("Track", bar);
    track.SetSizeDelta(BAR_SIZE);
    Image& trackImage = track.Owner().AddComponent<Image>();
    trackImage.SetColor(UiLook::Cream());
    trackImage.SetRaycastTarget(false);
    RectTransform& fill = CreateUiObject("Fill", track);
    fill.Stretch();
    Image& fillImage = fill.Owner().AddComponent<Image>();
    fillImage.SetColor(UiLook::Green());
    fillImage.SetType(Image::Type::Filled);
    fillImage.SetFillMethod(Image::FillMethod::Horizontal);
    // Empty until the first Update; the fill amount, not the rect's width, is what shows progress.
    fillImage.SetFillAmount(0);
    fillImage.SetRaycastTarget(false);
    BrightLabel(screen, "Loading", "Loading...", 56, Vector2(0.5f, 0.31f), Vector2(600, 80));

    auto& ui = screen.Owner().AddComponent<LoadingScreenUI>();
    ui.gdprPopupPrefab = PopupTemplates::Of(world).gdpr;
    ui.progressFill = Ref<Image>(&fillImage);
    return ui;
}

}  // namespace Bowsiege
