/*
 * Builds a lawn with a row of pads and, over it, a scrolling panel for squad cards. The world half
 * runs first and fills a list of the pads' components, which the interface half passes to the main
 * screen. Cards and drop markers are built here as templates and handed to the panel and the
 * screen as prefabs. The one squad type, with a badge drawn pixel by pixel, goes to a tester
 * object that also gets the panel.
 */
#include "app/sandboxes/SquadScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Sandboxes.h"
#include "app/sandboxes/Daylight.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"
#include "meta_ui/UIDragOutScroll.h"
#include "meta_ui/UIMainScreen.h"
#include "meta_ui/UISquadCard.h"
#include "meta_ui/UISquadPoint.h"
#include "meta_ui/UISquadTester.h"

namespace bowsiege {

namespace {

using namespace engine;
using namespace Bowsiege;

constexpr int POINTS = 4;
constexpr float POINT_SPACING = 1.9f;
constexpr Vector2 CARD_SIZE{220, 300};
constexpr float PANEL_HEIGHT = 380;

// The archers' badge: a blue shield with a white arrow pointing up, drawn here.
std::shared_ptr<Texture> ShieldPicture() {
    const int n = 128;
    // Zeroed, so the pixels that the loop skips outside the shield stay fully transparent.
    std::vector<uint8_t> rgba(size_t(n * n * 4), 0);
    Color blue = colors::Hex("#3D7FE0"), rim = colors::Hex("#4A2F1B"), white(1, 1, 1, 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n * 2 - 1;  // -1..1, left to right
            float v = (y + 0.5f) / n;          // 0 at the top row
            // Straight sides over the upper 55%, then a curve to the point.
            float halfWidth = v < 0.55f ? 0.86f : 0.86f * std::sqrt(std::max(0.0f, 1 - (v - 0.55f) / 0.42f));
            // The half width falls from 0.86 at v = 0.55 to 0 at v = 0.97, the tip; below that the
            // clamp keeps the square root's argument from going negative. The top 6% of the rows
            // stays empty.
            bool inside = v > 0.06f && std::abs(u) < halfWidth;
            if (!inside) continue;
            bool edge = v < 0.12f || std::abs(u) > halfWidth - 0.1f;
            bool shaft = std::abs(u) < 0.07f && v > 0.3f && v < 0.8f;
            // The head widens from a point at v = 0.2 to a half width of 0.22 * 1.3 = 0.286 at v =
            // 0.42, about four times the shaft's 0.07; the two overlap from v = 0.3, so no gap
            // shows.
            bool head = v > 0.2f && v < 0.42f && std::abs(u) < (v - 0.2f) * 1.3f;
            Color c = edge ? rim : (shaft || head) ? white : blue;
            // Rows are stored top first, four bytes a pixel: x = 2, y = 1 starts at byte (128 + 2)
            // * 4 = 520.
            uint8_t* p = &rgba[size_t(y * n + x) * 4];
            p[0] = uint8_t(c.x * 255);
            p[1] = uint8_t(c.y * 255);
            p[2] = uint8_t(c.z * 255);
            p[3] = 255;
        }
    return std::make_shared<Texture>("Archers badge", n, n, std::move(rgba));
}

Text& Label(RectTransform& parent, const char* name, int size, Vector2 anchor, Vector2 boxSize) {
    RectTransform& r = CreateUiObject(name, parent);
    // With both anchors at one point the size delta is the box's full size, and the anchor gives
    // its place as a fraction of the parent.
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(boxSize);
    Text& text = r.Owner().AddComponent<Text>();
    text.SetFontSize(size);
    text.SetFontStyle(Text::FontStyle::Bold);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(UiLook::DarkText());
    text.SetRaycastTarget(false);
    return text;
}

// A card: a cream panel with the squad's badge, its name and its level in a green disc.
UISquadCard& CardTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Squad Card");
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta(CARD_SIZE);
    UiLook::StylePanel(root.AddComponent<Image>());

    RectTransform& icon = CreateUiObject("Icon", rect);
    icon.SetAnchors(Vector2(0.5f, 0.58f), Vector2(0.5f, 0.58f));
    icon.SetSizeDelta(Vector2(130));
    Image& iconImage = icon.Owner().AddComponent<Image>();
    iconImage.SetPreserveAspect(true);
    // The pictures and texts on the card ignore raycasts, which leaves the press to the root's own
    // image, on the same object as the drag component.
    iconImage.SetRaycastTarget(false);

    Text& name = Label(rect, "Name", 40, Vector2(0.5f, 0.16f), Vector2(200, 56));

    RectTransform& badge = CreateUiObject("Level Badge", rect);
    badge.SetAnchors(Vector2(0.84f, 0.88f), Vector2(0.84f, 0.88f));
    badge.SetSizeDelta(Vector2(72));
    Image& disc = badge.Owner().AddComponent<Image>();
    disc.SetSprite(UiLook::Circle());
    disc.SetColor(UiLook::Green());
    disc.SetRaycastTarget(false);
    Text& level = Label(badge, "Level", 44, Vector2(0.5f), Vector2(72));
    // White with an outline replaces the dark colour set by Label, so the number stands out on the
    // green disc.
    level.SetColor(Vector4(1));
    level.SetOutline(UiLook::Outline(), 3);

    auto& card = root.AddComponent<UISquadCard>();
    card.nameLabel = &name;
    card.levelLabel = &level;
    card.iconImage = &iconImage;
    root.AddComponent<UIDragOutScroll>();
    return card;
}

// A marker: an orange ring where a card can be dropped.
UISquadPoint& MarkerTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Squad Point Marker");
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta(Vector2(180));
    Image& ring = root.AddComponent<Image>();
    ring.SetSprite(UiLook::Circle());
    // Scaling alpha alone keeps the orange hue and lets the scene below show through the marker.
    ring.SetColor(UiLook::Orange() * Vector4(1, 1, 1, 0.55f));
    return root.AddComponent<UISquadPoint>();
}

void BuildWorld(World& world, std::vector<Ref<SquadPoint>>& points) {
    AddDaylight(world);

    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3(0, 7, -9));
    cameraObject.GetTransform().LookAt(Vector3(0, 0, 1.5f));
    cameraObject.AddComponent<Camera>().SetFarClipPlane(100);

    SceneObject& ground = CreatePrimitive(world, PrimitiveType::Plane, "Lawn");
    ground.GetTransform().SetLocalScale(Vector3(3, 1, 3));
    ground.GetComponent<MeshRenderer>()->GetMaterial().SetMainColor(colors::Hex("#7BC86C"));

    for (int i = 0; i < POINTS; ++i) {
        // Centres the row on x = 0: with four points, (0 - 1.5) * 1.9 = -2.85, then -0.95, 0.95
        // and 2.85. An odd count would put one at 0.
        float x = (i - (POINTS - 1) * 0.5f) * POINT_SPACING;
        SceneObject& pad = CreatePrimitive(world, PrimitiveType::Cylinder, "Squad Point");
        pad.GetTransform().SetPosition(Vector3(x, 0.05f, 1.5f));
        pad.GetTransform().SetLocalScale(Vector3(1.4f, 0.05f, 1.4f));
        pad.GetComponent<MeshRenderer>()->GetMaterial().SetMainColor(colors::Hex("#C9C2B4"));
        points.emplace_back(&pad.AddComponent<SquadPoint>());
    }
}

void BuildInterface(World& world, const std::vector<Ref<SquadPoint>>& points) {
    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();

    RectTransform& screenRect = CreateUiObject("Squad Screen", canvas);
    screenRect.Stretch();

    // The panel along the bottom: a cream strip with a clipped, sideways-scrolling row.
    RectTransform& scrollView = CreateUiObject("Cards Panel", screenRect);
    scrollView.SetAnchors(Vector2(0, 0), Vector2(1, 0));
    scrollView.SetPivot(Vector2(0.5f, 0));
    // The anchors span the screen's width, so -80 means 80 units narrower than it, 40 on each
    // side; the height is absolute because both anchors share y = 0.
    scrollView.SetSizeDelta(Vector2(-80, PANEL_HEIGHT));
    scrollView.SetAnchoredPosition(Vector2(0, 40));
    UiLook::StylePanel(scrollView.Owner().AddComponent<Image>());
    auto& scroll = scrollView.Owner().AddComponent<ScrollRect>();
    scroll.SetVertical(false);

    RectTransform& viewport = CreateUiObject("Viewport", scrollView);
    viewport.Stretch();
    // The inset leaves 380 - 2 * 24 = 332 units of height, enough for a 300-unit card unclipped.
    viewport.SetOffsetMin(Vector2(24, 24));
    viewport.SetOffsetMax(Vector2(-24, -24));
    viewport.Owner().AddComponent<RectMask2D>();

    RectTransform& content = CreateUiObject("Content", viewport);
    // Pinned to the viewport's left edge at full height; the width starts at 0 and comes from the
    // fitter below.
    content.SetAnchors(Vector2(0, 0), Vector2(0, 1));
    content.SetPivot(Vector2(0, 0.5f));
    content.SetSizeDelta(Vector2(0, 0));
    auto& row = content.Owner().AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetPadding(RectOffset{12, 12, 0, 0});
    row.SetChildAlignment(TextAnchor::MiddleLeft);
    // The group places the cards but leaves their size alone, so they keep CARD_SIZE.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // Fits the width to the row so that it can scroll: three cards need 3 * 220 + 2 * 24 + 2 * 12
    // = 732 units.
    content.Owner().AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);

    auto& panel = scrollView.Owner().AddComponent<UISquadCardsPanel>();
    panel.cardPrefab = &CardTemplate(world);
    panel.layout = &content;
    panel.scrollRect = &scroll;

    // Added after the panel, so the markers lie above a lifted card and catch the finger.
    auto& screen = screenRect.Owner().AddComponent<UIMainScreen>();
    screen.sceneSquadPoints = points;
    screen.squadPointPrefab = &MarkerTemplate(world);
    screen.squadCardsPanel = &panel;

    auto& archers = world.AddAsset<SquadType>();
    archers.SetName("Archers");
    archers.squadName = "Archers";
    archers.icon = &world.AddAsset<Sprite>("Archers badge", ShieldPicture());
    auto& tester = world.CreateObject("Squad Tester").AddComponent<UISquadTester>();
    tester.baseType = &archers;
    tester.panel = &panel;
}

}  // namespace

void BuildSquadScene(Scene&) {
    World& world = World::Current();
    world.System<RenderSystem>();
    world.System<InputSystem>();
    world.System<UiSystem>();
    world.System<TweenSystem>();

    std::vector<Ref<SquadPoint>> points;
    // The points must exist before the interface: in the other order the screen would be given an
    // empty list.
    BuildWorld(world, points);
    BuildInterface(world, points);
}

BOWSIEGE_SANDBOX(squad, "squad cards to hold, drag out of the panel and merge on squad points",
                 BuildSquadScene);

}  // namespace bowsiege
