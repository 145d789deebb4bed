/*
 * Builds the battle HUD, the coin lettering, and the win and lose panels in code. Small builders
 * create a placed object with a picture, shape, label or button; larger ones assemble these and
 * store references to the parts in the components that drive them. The public functions return
 * those components, alone or gathered in a view, to the caller. Siblings created later lie over
 * earlier ones, so the order of the calls is also the order of the layers.
 */
#include "gameplay_ui/hud/HudViews.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLook.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float MARGIN = 40;
const Vector4 WHITE(1);
const Vector4 PLAYER_BLUE = UiLook::Hex("#3D7FE0");
const Vector4 ENEMY_RED = UiLook::Hex("#E0483D");
const Vector4 BAR_TRACK = UiLook::Hex("#4A2F1B", 0.85f);
const Vector4 BAR_PALE = UiLook::Hex("#FFF6E5");
const Vector4 FADED_TEXT = UiLook::Hex("#8A6A4E");

// Health bar geometry, beside the bar's own widths (UIHealthBar).
constexpr float ICON_DISC = 136;
constexpr float BAR_INSET = 100;  // from the outer edge to where the bar starts, under the icon
constexpr float TRACK_PAD = 8;
// Rounded corners small enough for the bar at its narrowest.
constexpr float BAR_CORNER_SCALE = 2.2f;
const Vector2 TURN_PILL(340, 72);

// ---- small builders ----

RectTransform& Node(RectTransform& parent, const std::string& name, Vector2 anchor,
                    Vector2 position, Vector2 size) {
    // Both anchors are the same point, so the size delta is the real size, and the position runs
    // from that point to the object's centre. Anchor (0.5, 1) with position (0, -330) puts the
    // centre 330 below the middle of the parent's top edge.
    RectTransform& r = CreateUiObject(name, parent);
    r.SetAnchors(anchor, anchor);
    r.SetPivot(Vector2(0.5f));
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
}

Image& Picture(RectTransform& parent, const std::string& name, const char* picture,
               Vector2 position, float size) {
    RectTransform& r = Node(parent, name, Vector2(0.5f), position, Vector2(size));
    Image& image = r.Owner().AddComponent<Image>();
    image.SetSprite(Pictures::Shared().Get(picture));
    image.SetPreserveAspect(true);
    // Decorations take no pointer hits; in the battle they would otherwise keep touches from the
    // full-screen input panel beneath them.
    image.SetRaycastTarget(false);
    return image;
}

// Puts the image on an object that already exists, so the caller decides on its anchors. Sliced
// keeps the sprite's corners in shape when the object is stretched; leave it off for circles.
Image& Shape(RectTransform& r, const Sprite& sprite, Vector4 color, bool sliced = false) {
    Image& image = r.Owner().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    if (sliced)
        image.SetType(Image::Type::Sliced);
    return image;
}

// Over the world: white with a dark outline. On a panel: dark brown.
Text& Label(RectTransform& parent, const std::string& name, int size, Vector2 position, Vector2 box,
            bool overWorld, TextAnchor alignment = TextAnchor::MiddleCenter) {
    RectTransform& r = Node(parent, name, Vector2(0.5f), position, box);
    Text& text = r.Owner().AddComponent<Text>();
    text.SetFontSize(size);
    text.SetFontStyle(Text::FontStyle::Bold);
    text.SetAlignment(alignment);
    // Text longer than its box runs past the sides instead of wrapping to a second line.
    text.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text.SetRaycastTarget(false);
    if (overWorld) {
        text.SetColor(WHITE);
        text.SetOutline(UiLook::Outline(), 4);
    } else {
        text.SetColor(UiLook::DarkText());
    }
    return text;
}

Button& GameButton(RectTransform& parent, const std::string& name, Vector2 position, Vector2 size,
                   Vector4 color) {
    RectTransform& r = Node(parent, name, Vector2(0.5f), position, size);
    // The face is an Image on the button's own object, and AbilityPanel and BuildWinPanel fetch it
    // again from there with GetComponent.
    Image& face = r.Owner().AddComponent<Image>();
    Button& button = r.Owner().AddComponent<Button>();
    UiLook::StyleButton(face, button, color);
    return button;
}

// A green button with a white word on it.
Button& WordButton(RectTransform& parent, const std::string& name, const char* word,
                   Vector2 position, Vector2 size, int fontSize) {
    Button& button = GameButton(parent, name, position, size, UiLook::Green());
    RectTransform& face = *RectTransform::Of(button.Owner());
    Label(face, "Label", fontSize, Vector2(0, UiLook::BUTTON_EDGE * 0.5f), size, true)
        .SetText(word);
    return button;
}

// ---- battle HUD ----

UIHealthBar& HealthBar(RectTransform& screen, int team) {
    const bool player = team == 0;
    // One set of distances lays out both sides: x offsets are multiplied by side, while anchors
    // and pivots switch between left and right. A margin of 40 thus becomes 40 from the left edge
    // for the player and -40 from the right edge for the enemy.
    const float side = player ? 1.0f : -1.0f;  // +1: grows to the right
    const Vector2 corner(player ? 0.0f : 1.0f, 1.0f);
    RectTransform& root = CreateUiObject(player ? "Player Health" : "Enemy Health", screen);
    // Added before the layout because its maxWidth and heigth give the sizes of everything below.
    UIHealthBar& component = root.Owner().AddComponent<UIHealthBar>();
    const float full = float(component.maxWidth);
    const float height = float(component.heigth);
    root.SetAnchors(corner, corner);
    root.SetPivot(corner);
    root.SetSizeDelta(Vector2(BAR_INSET + full + TRACK_PAD, ICON_DISC));
    root.SetAnchoredPosition(Vector2(side * MARGIN, -MARGIN));

    // The bars grow from the icon's side.
    const Vector2 barAnchor(player ? 0.0f : 1.0f, 0.5f);
    auto bar = [&](const char* name, float width, float h, Vector4 color) -> RectTransform& {
        RectTransform& r = CreateUiObject(name, root);
        r.SetAnchors(barAnchor, barAnchor);
        r.SetPivot(barAnchor);
        r.SetSizeDelta(Vector2(width, h));
        // The bar begins 92 from the outer edge while the badge reaches to 136, so its first 44
        // units lie behind the badge. Allow for that when judging how short a nearly empty bar
        // looks.
        r.SetAnchoredPosition(Vector2(side * (BAR_INSET - TRACK_PAD), 0));
        Image& image = Shape(r, UiLook::Rounded(), color, true);
        image.SetPixelsPerUnitMultiplier(BAR_CORNER_SCALE);
        return r;
    };
    // The track starts at 84 and ends at full + 100; the bars run from 92 to full + 92. That
    // leaves a rim of 8 on both ends, matching the rim above and below.
    bar("Track", full + TRACK_PAD * 2, height + TRACK_PAD * 2, BAR_TRACK)
        .SetAnchoredPosition(Vector2(side * (BAR_INSET - TRACK_PAD * 2), 0));
    // The pale bar must be created before the coloured one, which covers it while both have the
    // same width. It shows only where the coloured bar is the shorter.
    RectTransform& pale = bar("White Bar", full, height, BAR_PALE);
    RectTransform& coloured = bar("Health Bar", full, height, player ? PLAYER_BLUE : ENEMY_RED);

    // Built by hand because Label always anchors at the parent's centre, while this number has to
    // keep to the bar's outer end. Its centre is at full + 44, which is 48 inside that end.
    RectTransform& count = Node(root, "Units Count", barAnchor,
                                Vector2(side * (BAR_INSET + full - 56), 0), Vector2(100, height));
    Text& countText = count.Owner().AddComponent<Text>();
    countText.SetFontSize(52);
    countText.SetFontStyle(Text::FontStyle::Bold);
    countText.SetAlignment(TextAnchor::MiddleCenter);
    countText.SetColor(WHITE);
    countText.SetOutline(UiLook::Outline(), 4);
    countText.SetRaycastTarget(false);

    // The badge: a cream disc in a dark ring, the side's picture inside.
    const Vector2 iconAnchor(player ? 0.0f : 1.0f, 0.5f);
    // The centre sits half a disc from the outer edge, so the ring fills exactly 0 to 136. The
    // inner disc is 14 smaller, which leaves a ring 7 wide all round.
    RectTransform& ring = Node(root, "Icon Ring", iconAnchor, Vector2(side * ICON_DISC * 0.5f, 0),
                               Vector2(ICON_DISC));
    Shape(ring, UiLook::Circle(), UiLook::Outline());
    RectTransform& disc =
        Node(ring, "Icon Disc", Vector2(0.5f), Vector2(0), Vector2(ICON_DISC - 14));
    Shape(disc, UiLook::Circle(), UiLook::Cream());
    Image& icon = Picture(disc, "Icon", player ? "faction_player" : "faction_knights", Vector2(0),
                          ICON_DISC - 30);

    component.team = team;
    component.unitsCount = &countText;
    component.icon = &icon;
    component.healthBar = &coloured;
    component.whiteBar = &pale;
    return component;
}

// The side's pill under its health bar (`barHeight` tall): "YOUR TURN" in the player's blue,
// "ENEMY TURN" in red.
SceneObject& TurnPill(RectTransform& screen, bool player, float barHeight) {
    const Vector2 corner(player ? 0.0f : 1.0f, 1.0f);
    RectTransform& pill = CreateUiObject(player ? "Player Turn" : "Enemy Turn", screen);
    pill.SetAnchors(corner, corner);
    // Only the anchors are in the corner; the pivot is the centre, so the position worked out
    // below is that of the pill's middle and has to include half its size.
    pill.SetPivot(Vector2(0.5f));
    pill.SetSizeDelta(TURN_PILL);
    // Under the bar, clear of the round badge beside it and of the aim readout that opens below.
    const float side = player ? 1.0f : -1.0f;
    // The result is 330, so the pill's near edge is at 160. The badge ends at 176, which tucks the
    // pill 16 under its curve.
    const float x = MARGIN + ICON_DISC - 16 + TURN_PILL.x * 0.5f;
    // Measured downwards from the top of the screen. For a bar 60 tall the track ends at 40 + 68 +
    // 8 + 30 = 146, so the pill starts at 154 and its centre lies at 190.
    const float trackBottom = MARGIN + ICON_DISC * 0.5f + TRACK_PAD + barHeight * 0.5f;
    pill.SetAnchoredPosition(Vector2(side * x, -(trackBottom + 8 + TURN_PILL.y * 0.5f)));
    Shape(pill, Pictures::Shared().Get("pill"), UiLook::Outline(), true);
    RectTransform& face = CreateUiObject("Face", pill);
    face.Stretch();
    // The coloured face is inset by the outline's width on all four sides, and the dark pill
    // behind it remains visible as the border.
    face.SetOffsetMin(Vector2(UiLook::OUTLINE));
    face.SetOffsetMax(Vector2(-UiLook::OUTLINE));
    Shape(face, Pictures::Shared().Get("pill"), player ? PLAYER_BLUE : ENEMY_RED, true);
    Label(pill, "Label", 40, Vector2(0, 1), TURN_PILL, true).SetText(player ? "YOUR TURN"
                                                                           : "ENEMY TURN");
    return pill.Owner();
}

UITurnCue& TurnCue(RectTransform& screen, const UIHealthBar& bar) {
    RectTransform& root = CreateUiObject("Turn Cue", screen);
    // The root covers the whole screen so that the pills' corner anchors mean the corners of the
    // screen, the same ones the health bars use.
    root.Stretch();
    UITurnCue& cue = root.Owner().AddComponent<UITurnCue>();
    cue.playerCue = &TurnPill(root, true, float(bar.heigth));
    cue.enemyCue = &TurnPill(root, false, float(bar.heigth));
    return cue;
}

UITrajectoryWidget& AimReadout(RectTransform& screen) {
    RectTransform& root =
        Node(screen, "Aim Readout", Vector2(0.5f, 1), Vector2(0, -330), Vector2(580, 170));
    UiLook::StylePanel(root.Owner().AddComponent<Image>());
    root.Owner().GetComponent<Image>()->SetRaycastTarget(false);
    // The two values share the panel evenly: the angle's box spans -277 to -7, the power's 7 to
    // 277, and the divider fills -3 to 3 between them.
    Text& angle = Label(root, "Angle", 80, Vector2(-142, 4), Vector2(270, 120), false);
    RectTransform& divider = Node(root, "Divider", Vector2(0.5f), Vector2(0), Vector2(6, 100));
    Shape(divider, UiLook::Rounded(), UiLook::Hex("#4A2F1B", 0.35f), true)
        .SetPixelsPerUnitMultiplier(8);
    Text& power = Label(root, "Power", 80, Vector2(142, 4), Vector2(270, 120), false);

    // The last shot, in a ghostly pill under the live values.
    RectTransform& previous =
        Node(root, "Previous Shot", Vector2(0.5f, 0), Vector2(0, -54), Vector2(380, 76));
    // Anchored to the panel's bottom edge with its centre 54 below, this pill, 76 tall, leaves a
    // gap of 16. As a child of the readout it moves with it, yet the widget also gets it as a
    // separate group.
    Shape(previous, UiLook::Rounded(), UiLook::Hex("#FFF6E5", 0.8f), true);
    Text& previousAngle =
        Label(previous, "Previous Angle", 46, Vector2(-92, 0), Vector2(170, 70), false);
    Text& previousPower =
        Label(previous, "Previous Power", 46, Vector2(92, 0), Vector2(170, 70), false);
    // Label has already set the dark panel colour, so the faded one must be applied afterwards.
    previousAngle.SetColor(FADED_TEXT);
    previousPower.SetColor(FADED_TEXT);

    UITrajectoryWidget& widget = root.Owner().AddComponent<UITrajectoryWidget>();
    widget.percentText = &angle;
    widget.powerText = &power;
    widget.previousAngleText = &previousAngle;
    widget.previousPowerText = &previousPower;
    widget.previousGroup = &previous.Owner();
    return widget;
}

UIAbilities& AbilityPanel(RectTransform& screen) {
    RectTransform& panel = CreateUiObject("Abilities", screen);
    panel.SetAnchors(Vector2(1, 0), Vector2(1, 0));
    panel.SetPivot(Vector2(1, 0));
    panel.SetSizeDelta(Vector2(230));
    // Anchor and pivot are both the bottom right corner, so these are the gaps to the screen's
    // edges: 40 at the right and 100 at the bottom.
    panel.SetAnchoredPosition(Vector2(-MARGIN, MARGIN + 60));

    constexpr float SIZE = 210;
    Button& button = GameButton(panel, "Bomb Button", Vector2(0), Vector2(SIZE), UiLook::Green());
    RectTransform& face = *RectTransform::Of(button.Owner());
    button.Owner().AddComponent<CanvasGroup>();

    // Two faces of the same size share the button: the bomb with its count, and the bomb with a
    // video badge. Both are left active here; UIAbility receives them as defaultGroup and
    // adProposalGroup.
    RectTransform& normal = Node(face, "Default", Vector2(0.5f), Vector2(0), Vector2(SIZE));
    Picture(normal, "Bomb", "bomb", Vector2(-4, 8), 150);
    // The badge deliberately overhangs the button: its right edge is at 70 + 42 = 112, while the
    // button ends at 105.
    RectTransform& badge = Node(normal, "Count Badge", Vector2(0.5f), Vector2(70, 72), Vector2(84));
    Shape(badge, UiLook::Circle(), UiLook::Outline());
    Text& count = Label(badge, "Count", 50, Vector2(0, 2), Vector2(84), true);

    RectTransform& offer = Node(face, "Video Offer", Vector2(0.5f), Vector2(0), Vector2(SIZE));
    Picture(offer, "Bomb", "bomb", Vector2(-10, 2), 140);
    RectTransform& video = Node(offer, "Video Badge", Vector2(0.5f), Vector2(66, 70), Vector2(92));
    Shape(video, UiLook::Circle(), UiLook::Cream());
    Picture(video, "Video", "video", Vector2(0), 70);

    UIAbility& ability = button.Owner().AddComponent<UIAbility>();
    ability.txtAbilityCount = &count;
    ability.button = &button;
    ability.face = button.Owner().GetComponent<Image>();
    ability.defaultGroup = &normal.Owner();
    ability.adProposalGroup = &offer.Owner();

    UIAbilities& abilities = panel.Owner().AddComponent<UIAbilities>();
    abilities.uiBombAbility = &ability;
    return abilities;
}

// ---- panels ----

RectTransform& PanelRoot(RectTransform& screen, const char* name, Vector2 size) {
    RectTransform& root = Node(screen, name, Vector2(0.5f), Vector2(0), size);
    root.Owner().AddComponent<CanvasGroup>();
    return root;
}

RectTransform& Card(RectTransform& root, Vector2 position, Vector2 size) {
    RectTransform& card = Node(root, "Card", Vector2(0.5f), position, size);
    UiLook::StylePanel(card.Owner().AddComponent<Image>());
    return card;
}

// The coin and the counter, popped in together.
RectTransform& CoinRow(RectTransform& card, Vector2 position, Text*& counter) {
    // Plate, coin and number are all children of the row, so moving or scaling the returned row
    // takes them along. The text itself goes back through counter, whose earlier value is
    // overwritten.
    RectTransform& row = Node(card, "Coins", Vector2(0.5f), position, Vector2(520, 150));
    RectTransform& plate = Node(row, "Plate", Vector2(0.5f), Vector2(0), Vector2(520, 150));
    Shape(plate, UiLook::Rounded(), UiLook::Hex("#F2C230", 0.25f), true);
    Picture(row, "Coin", "coin", Vector2(-170, 0), 120);
    // Aligned left, so the number starts at the same distance from the coin however many digits it
    // has.
    counter = &Label(row, "Coins Count", 96, Vector2(50, 0), Vector2(330, 130), false,
                     TextAnchor::MiddleLeft);
    return row;
}

}  // namespace

BattleHudView BuildBattleHud(RectTransform& screen) {
    BattleHudView view;
    // The input panel comes first and therefore lies under the rest of the HUD: the bomb button
    // gets its own presses, and touches elsewhere fall through to the panel.
    RectTransform& input = CreateUiObject("Input Panel", screen);
    input.Stretch();
    // Fully transparent, but still needed: the image is what pointer hits land on.
    input.Owner().AddComponent<Image>().SetColor(Vector4(0));
    view.inputPanel = &input.Owner().AddComponent<UIInputPanel>();
    view.playerBar = &HealthBar(screen, 0);
    view.enemyBar = &HealthBar(screen, 1);
    // Comes after the health bars because the pills are placed by the player bar's height, which
    // serves for both sides.
    view.turnCue = &TurnCue(screen, *view.playerBar);
    view.aimReadout = &AimReadout(screen);
    view.abilities = &AbilityPanel(screen);
    return view;
}

UILetteringKilled& BuildLetteringTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Lettering Killed");
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta(Vector2(260, 110));
    // Below its pivot: it rises by this much as it fades.
    rect.SetAnchoredPosition(Vector2(0, -160));
    // Lettering appears over the battle, so the whole group lets touches through to what lies
    // below.
    root.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Image& coin = Picture(rect, "Coin", "coin", Vector2(-70, 0), 96);
    Text& count = Label(rect, "Coin Count", 80, Vector2(50, 0), Vector2(170, 110), true,
                        TextAnchor::MiddleLeft);
    auto& lettering = root.AddComponent<UILetteringKilled>();
    lettering.coinCount = &count;
    lettering.coins = coin.GetRectTransform();
    return lettering;
}

WinPanelView BuildWinPanel(RectTransform& screen) {
    WinPanelView view;
    RectTransform& root = PanelRoot(screen, "Win Panel", Vector2(880, 1200));
    // Rays, horns and crown share this point; move it and they stay together, while the card keeps
    // its place.
    const Vector2 crownAt(0, 330);

    RectTransform& rays = Node(root, "Rays", Vector2(0.5f), crownAt, Vector2(1000));
    Image& raysImage = Shape(rays, Pictures::Shared().Get("rays"), Vector4(1, 1, 1, 0.9f));
    raysImage.SetPreserveAspect(true);

    // Closed, the horns hide behind the card; open, they flank the crown.
    RectTransform& hornsRoot = Node(root, "Horns", Vector2(0.5f), crownAt, Vector2(10));
    std::vector<Ref<Transform>> horns;
    // Horns 0 and 1 form the larger pair, tilted by 20 and -20; horns 2 and 3 form the smaller
    // one, at 34 and -34. The panel receives them in this order, so keep pairs adjacent and the
    // mirrored horn second.
    const float tilts[] = {20, -20, 34, -34};
    for (int i = 0; i < 4; ++i) {
        Image& horn =
            Picture(hornsRoot, "Horn " + std::to_string(i), "horns", Vector2(0), i < 2 ? 230 : 190);
        Transform& t = horn.GetTransform();
        if (i % 2 == 1)
            t.SetLocalScale(
                Vector3(-1, 1, 1));  // the pair's second horn is the mirror of the first
        t.SetLocalEulerAngles(Vector3(0, 0, tilts[i]));
        horns.emplace_back(&t);
    }

    // Created after the rays and horns, which it covers, and before the crown, which overlaps it:
    // the card's top is at 230 and the crown reaches down to 200.
    RectTransform& card = Card(root, Vector2(0, -150), Vector2(880, 760));
    Image& crown = Picture(root, "Crown", "crown", crownAt + Vector2(0, 20), 300);

    Text* counter = nullptr;
    RectTransform& coins = CoinRow(card, Vector2(0, 150), counter);

    // The size of a group does not matter, as its children are placed from its centre. Both groups
    // sit at the card's centre, so the button positions read as card coordinates. They are built
    // side by side here, and UIWinScreen::Start activates one of them.
    RectTransform& plain = Node(card, "Default Group", Vector2(0.5f), Vector2(0), Vector2(10));
    Button& continueButton =
        WordButton(plain, "Button Continue", "Continue", Vector2(0, -170), Vector2(540, 160), 64);
    RectTransform& doubled =
        Node(card, "Double Reward Group", Vector2(0.5f), Vector2(0), Vector2(10));
    Button& x2 =
        GameButton(doubled, "Button Ad X2", Vector2(0, -110), Vector2(580, 170), UiLook::Orange());
    RectTransform& x2Face = *RectTransform::Of(x2.Owner());
    Picture(x2Face, "Video", "video", Vector2(-170, 3), 110);
    Picture(x2Face, "Coin", "coin", Vector2(-50, 3), 90);
    Text& x2Label = Label(x2Face, "Count", 76, Vector2(125, 3), Vector2(250, 150), true,
                          TextAnchor::MiddleLeft);
    Button& adContinue = WordButton(doubled, "Button Ad Continue", "Continue", Vector2(0, -290),
                                    Vector2(420, 120), 52);
    // The panel takes this button by its CanvasGroup and the other two by their transforms, so the
    // group has to exist before it is fetched below.
    adContinue.Owner().AddComponent<CanvasGroup>();
    // Quieter than the offer above it, and not grey, which reads as switched off.
    adContinue.Owner().GetComponent<Image>()->SetColor(UiLook::Hex("#E8DCC6"));
    // Dereferenced without a check: this relies on WordButton having put a Label under the button.
    Text& adContinueWord = *adContinue.Owner().GetComponentInChildren<Text>();
    adContinueWord.SetColor(UiLook::DarkText());
    // WordButton draws white words with an outline of 4; on the pale face the word is dark, so the
    // outline is reduced to nothing.
    adContinueWord.SetOutline(UiLook::DarkText(), 0);

    UIWinPanel& panel = root.Owner().AddComponent<UIWinPanel>();
    panel.coinsCount = counter;
    panel.crown = &crown.GetTransform();
    panel.coins = &coins.GetTransform();
    panel.buttonContinue = &continueButton.GetTransform();
    panel.buttonAdX2 = &x2.GetTransform();
    panel.rays = &rays.GetTransform();
    panel.buttonAdContinue = adContinue.Owner().GetComponent<CanvasGroup>();
    panel.nearHornsOpen = Vector3(190, 20, 0);
    panel.farHornsOpen = Vector3(300, -40, 0);
    panel.horns = horns;

    // The view gives the caller the buttons, groups and label to connect, while the panel itself
    // holds the parts it works on.
    view.panel = &panel;
    view.defaultGroup = &plain.Owner();
    view.continueButton = &continueButton;
    view.doubleRewardGroup = &doubled.Owner();
    view.doubleRewardButton = &x2;
    view.doubleRewardLabel = &x2Label;
    view.adContinueButton = &adContinue;
    return view;
}

LosePanelView BuildLosePanel(RectTransform& screen) {
    LosePanelView view;
    RectTransform& root = PanelRoot(screen, "Lose Panel", Vector2(880, 1000));
    RectTransform& card = Card(root, Vector2(0, -100), Vector2(880, 660));
    // Created after the card so that it lies on top: the skull reaches down to 110 while the
    // card's top edge is at 230.
    Image& skull = Picture(root, "Skull", "skull", Vector2(0, 260), 300);
    Text* counter = nullptr;
    RectTransform& coins = CoinRow(card, Vector2(0, 60), counter);
    // The word reads "Retry", but the object and the fields that receive it go by the continue
    // button's name, as on the win panel. There is no video offer here, so a single button hangs
    // directly on the card.
    Button& retry =
        WordButton(card, "Button Continue", "Retry", Vector2(0, -170), Vector2(540, 160), 64);

    UILosePanel& panel = root.Owner().AddComponent<UILosePanel>();
    panel.coinsCount = counter;
    panel.skull = &skull.GetTransform();
    panel.coins = &coins.GetTransform();
    panel.buttonContinue = &retry.GetTransform();
    view.panel = &panel;
    view.continueButton = &retry;
    return view;
}

}  // namespace Bowsiege
