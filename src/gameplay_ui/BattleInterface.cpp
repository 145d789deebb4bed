/*
 * Builds the battle's interface in code: the menu, game, win and lose screens, and the canvas
 * whose controller shows them. Small helpers make rectangles, labels, pictures and buttons; the
 * screen builders combine them, store the parts in the screen components' fields and connect
 * buttons to those components' methods. AddBattleInterface is the entry point: it fetches the
 * screen and popup templates, which are kept with the world, and hands them to a new UIController.
 */
#include "gameplay_ui/BattleInterface.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/BackNavigation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"
#include "framework/Balance.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILevelBar.h"
#include "gameplay_ui/UILevelExample.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIMenuBuyButton.h"
#include "gameplay_ui/UIMenuScreen.h"
#include "gameplay_ui/UIPopIn.h"
#include "gameplay_ui/UIWinScreen.h"
#include "gameplay_ui/hud/HudViews.h"
#include "gameplay_ui/popups/PopupTemplates.h"
#include "gameplay_ui/tutorial/UITutorial.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

namespace {

using namespace engine;

// Against the 1080 × 1920 portrait layout, inside its 40-unit safe margins.
constexpr float MARGIN = 40;
// Three of these stand side by side with their centres 338 apart, taking 2 * 338 + 312 = 988 of
// the 1000 units between the margins. Widening them or their gap soon breaks that fit.
constexpr float UPGRADE_WIDTH = 312;
constexpr float UPGRADE_HEIGHT = 370;
// Diameter of a level's circle. The entry is 44 units taller than this, to make room for the badge
// above.
constexpr float LEVEL_ENTRY = 64;
const Vector4 WHITE_TEXT{1, 1, 1, 1};
// Shared by the end screens' backdrop and the sheet behind popups, so both darken the view
// equally.
const Vector4 DIM{0.1f, 0.07f, 0.05f, 0.55f};
// A tint that darkens a picture to 45 percent and keeps its alpha, so the upgrade icons need no
// separate grey sprite.
const Vector4 GREY_PICTURE{0.45f, 0.45f, 0.45f, 1};
const Vector4 PLAYER_BLUE = UiLook::Hex("#3D7FE0");
// Also the colour of the defeat banner, not just of the enemy's power.
const Vector4 ENEMY_RED = UiLook::Hex("#E0483D");

const Sprite& Picture(const char* name) { return Pictures::Shared().Get(name); }

// Both anchors sit on one point, so `size` is the real size and `position` runs from that point of
// the parent to the rectangle's pivot. The settings button, with anchor and pivot (1, 1) and
// position (-40, -40), ends 40 units inside the upper right corner.
RectTransform& Box(RectTransform& parent, const char* name, Vector2 anchor, Vector2 position,
                   Vector2 size, Vector2 pivot = Vector2(0.5f)) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Bold text; white with a dark outline over the world, dark brown on panels.
Text& Label(RectTransform& rect, int size, bool onPanel, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& text = rect.Owner().AddComponent<Text>();
    text.SetFontSize(size);
    text.SetFontStyle(Text::FontStyle::Bold);
    text.SetAlignment(alignment);
    // Long text runs past its rectangle instead of wrapping, so the widths given to labels place
    // the text but do not limit it.
    text.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    // Labels lie over buttons; as raycast targets they would catch the press meant for the button
    // beneath.
    text.SetRaycastTarget(false);
    if (onPanel) {
        text.SetColor(UiLook::DarkText());
    } else {
        text.SetColor(WHITE_TEXT);
        text.SetOutline(UiLook::Outline(), 4);
    }
    return text;
}

// The sprite may be null, as for a level entry's badge and type icon, whose pictures are not known
// when the template is built. The aspect is kept, so a picture is fitted into its rectangle, not
// stretched.
Image& PictureImage(RectTransform& rect, const Sprite* sprite, Vector4 color = Vector4(1)) {
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

Image& Pill(RectTransform& rect, Vector4 color) {
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetSprite(Picture("pill"));
    // Slicing keeps the rounded ends in shape while the middle stretches, so one sprite serves
    // backgrounds of very different widths.
    image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The face and the button share one object, which lets AddUpgradeButton fetch the face again with
// GetComponent. Unlike the pictures and pills, the face is not taken out of raycasting here, since
// it has to receive the press.
Button& StyledButton(RectTransform& rect, Vector4 color) {
    Image& face = rect.Owner().AddComponent<Image>();
    Button& button = rect.Owner().AddComponent<Button>();
    UiLook::StyleButton(face, button, color);
    button.SetTargetGraphic(&face);
    return button;
}

// A wide button with a title: Play, Continue, Retry.
Button& TitledButton(RectTransform& parent, const char* name, const char* title, Vector2 anchor,
                     Vector2 position, Vector2 size, Vector4 color, int fontSize) {
    RectTransform& rect = Box(parent, name, anchor, position, size);
    Button& button = StyledButton(rect, color);
    RectTransform& titleRect = CreateUiObject("Title", rect);
    titleRect.Stretch();
    // Leaves out the button's lower edge, so the title is centred on the face above it.
    titleRect.SetOffsetMin(Vector2(0, UiLook::BUTTON_EDGE));
    Label(titleRect, fontSize, false).SetText(title);
    return button;
}

// ---- menu ----------------------------------------------------------------------

UILevelExample& LevelEntryTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Level Entry");
    RectTransform& rect = root.AddComponent<RectTransform>();
    // 64 wide and 108 tall: the circle stands at the bottom and the badge hangs from the top.
    rect.SetSizeDelta(Vector2(LEVEL_ENTRY, LEVEL_ENTRY + 44));
    auto& entry = root.AddComponent<UILevelExample>();

    RectTransform& rim = Box(rect, "Rim", Vector2(0.5f, 0), Vector2(0, 0), Vector2(LEVEL_ENTRY),
                             Vector2(0.5f, 0));
    PictureImage(rim, &UiLook::Circle(), UiLook::Outline());
    RectTransform& inner = CreateUiObject("Inner Circle", rim);
    inner.Stretch();
    // Seven units in from each side leave a disc 50 wide, with the dark circle behind showing as a
    // rim.
    inner.SetOffsetMin(Vector2(7));
    inner.SetOffsetMax(Vector2(-7));
    entry.innerCircle = &PictureImage(inner, &UiLook::Circle());

    // A special level's badge over its circle, with the type's mark in a disc inside the circle.
    RectTransform& badge = Box(rect, "Level Type", Vector2(0.5f, 1), Vector2(0, 6), Vector2(52),
                               Vector2(0.5f, 1));
    entry.levelType = &PictureImage(badge, nullptr);
    // Placed from the badge, so it follows when the badge moves. The badge spans heights 62 to 114
    // of the entry; 42 below its bottom puts the disc's centre at 20, inside the circle, which
    // spans 0 to 64.
    RectTransform& typeDisc = Box(badge, "Inner Circle Type", Vector2(0.5f, 0),
                                  Vector2(0, -LEVEL_ENTRY / 2 - 10), Vector2(34));
    entry.innerCircleType = &PictureImage(typeDisc, &UiLook::Circle());
    RectTransform& typeIcon = CreateUiObject("Type Icon", typeDisc);
    typeIcon.Stretch();
    typeIcon.SetOffsetMin(Vector2(4));
    typeIcon.SetOffsetMax(Vector2(-4));
    entry.typeIcon = &PictureImage(typeIcon, nullptr);
    return entry;
}

// The pack's row: the player's picture, the level circles, the prize.
UILevelBar& AddLevelBar(World& world, RectTransform& screen) {
    RectTransform& panelRect =
        Box(screen, "Level Bar", Vector2(0.5f, 1), Vector2(0, -300), Vector2(1080 - 2 * MARGIN, 170),
            Vector2(0.5f, 1));
    UiLook::StylePanel(panelRect.Owner().AddComponent<Image>());
    // The panel only displays, so it must not take touches.
    panelRect.Owner().GetComponent<Image>()->SetRaycastTarget(false);
    auto& bar = panelRect.Owner().AddComponent<UILevelBar>();

    RectTransform& player = Box(panelRect, "Player Image", Vector2(0, 0.5f), Vector2(20, 0),
                                Vector2(120), Vector2(0, 0.5f));
    bar.playerImage = &PictureImage(player, &Picture("player_image"));
    RectTransform& prize = Box(panelRect, "Prize Image", Vector2(1, 0.5f), Vector2(-20, 0),
                               Vector2(120), Vector2(1, 0.5f));
    bar.prizeImage = &PictureImage(prize, &Picture("prize_image"));

    RectTransform& line = CreateUiObject("Levels Line", panelRect);
    line.Stretch();
    // The pictures at the ends reach 140 units inwards; 150 leaves a gap of 10 and 1000 - 300 =
    // 700 for the circles. Ten circles need 10 * 64 + 9 * 6 = 694, and an eleventh would overflow.
    line.SetOffsetMin(Vector2(150, 14));
    line.SetOffsetMax(Vector2(-150, -14));
    auto& row = line.Owner().AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(6);
    row.SetChildAlignment(TextAnchor::MiddleCenter);
    // With control and expansion off, the group only spaces and centres the entries, which keep
    // the size set in their template.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // No circles are made here; the bar gets the row to put them in and the template to copy.
    bar.levelsLine = &line.GetTransform();
    bar.levelImagePrefab = &LevelEntryTemplate(world);
    return bar;
}

// One power readout: the side's colour, its crest, its number.
Text& AddPower(RectTransform& parent, const char* name, float x, Vector4 color, const char* crest) {
    // With centres 250 either side of the middle, the readouts end 70 short of it, which leaves 10
    // units on each side of the 120-wide "VS".
    RectTransform& rect = Box(parent, name, Vector2(0.5f), Vector2(x, 0), Vector2(360, 110));
    Pill(rect, color);
    RectTransform& crestRect = Box(rect, "Crest", Vector2(0, 0.5f), Vector2(16, 0), Vector2(84),
                                   Vector2(0, 0.5f));
    PictureImage(crestRect, &Picture(crest));
    RectTransform& value = CreateUiObject("Power", rect);
    value.Stretch();
    // Clears the crest, which ends at 16 + 84 = 100.
    value.SetOffsetMin(Vector2(110, 0));
    value.SetOffsetMax(Vector2(-24, 0));
    return Label(value, 64, false);
}

// `x` is the offset of the button's centre from the middle of the row. The title and icon hang
// from the top and the level and cost stand on the bottom, so a change of height opens or closes
// the space between the icon and the level.
UIMenuBuyButton& AddUpgradeButton(RectTransform& parent, const char* name, float x,
                                  const char* picture, const char* title) {
    RectTransform& rect = Box(parent, name, Vector2(0.5f, 0), Vector2(x, 0),
                              Vector2(UPGRADE_WIDTH, UPGRADE_HEIGHT), Vector2(0.5f, 0));
    Button& button = StyledButton(rect, UiLook::Green());
    auto& buy = rect.Owner().AddComponent<UIMenuBuyButton>();
    buy.button = &button;
    // The image that StyledButton has just added to this same object.
    buy.background = rect.Owner().GetComponent<Image>();

    RectTransform& titleRect = Box(rect, "Title", Vector2(0.5f, 1), Vector2(0, -14),
                                   Vector2(UPGRADE_WIDTH, 50), Vector2(0.5f, 1));
    Label(titleRect, 40, false).SetText(title);
    // Takes 64 to 214 from the top, so it ends 156 above the bottom; the level below it reaches
    // 104 + 48 = 152, 4 units short of the icon.
    RectTransform& iconRect = Box(rect, "Icon", Vector2(0.5f, 1), Vector2(0, -64), Vector2(150),
                                  Vector2(0.5f, 1));
    buy.icon = &PictureImage(iconRect, &Picture(picture));
    RectTransform& levelRect = Box(rect, "Level", Vector2(0.5f, 0), Vector2(0, 104),
                                   Vector2(UPGRADE_WIDTH, 48), Vector2(0.5f, 0));
    buy.levelLabel = &Label(levelRect, 40, false);

    // The cost on a darker pill: the coin (or video) and the number.
    RectTransform& costRect = Box(rect, "Cost", Vector2(0.5f, 0), Vector2(0, 20),
                                  Vector2(UPGRADE_WIDTH - 40, 80), Vector2(0.5f, 0));
    Pill(costRect, Vector4(0, 0, 0, 0.28f));
    RectTransform& coinRect = Box(costRect, "Coin", Vector2(0, 0.5f), Vector2(10, 0), Vector2(64),
                                  Vector2(0, 0.5f));
    buy.iconCoin = &PictureImage(coinRect, &Picture("coin"));
    RectTransform& costText = CreateUiObject("Cost Text", costRect);
    costText.Stretch();
    // Starts just past the coin, which ends at 10 + 64 = 74.
    costText.SetOffsetMin(Vector2(78, 0));
    costText.SetOffsetMax(Vector2(-12, 0));
    buy.costLabel = &Label(costText, 56, false);

    // Each look is a sprite with its tint. The menu backgrounds share one sprite and differ in
    // tint, as do the two upgrade icons, while the grey coin and the video mark have sprites of
    // their own.
    buy.whiteMenu = {&UiLook::Button(), UiLook::Green()};
    buy.greyMenu = {&UiLook::Button(), UiLook::Grey()};
    buy.adsMenu = {&UiLook::Button(), UiLook::Orange()};
    buy.whiteIcon = {&Picture(picture), Vector4(1)};
    buy.greyIcon = {&Picture(picture), GREY_PICTURE};
    buy.whiteCoin = {&Picture("coin"), Vector4(1)};
    buy.greyCoin = {&Picture("coin_grey"), Vector4(1)};
    buy.adsIcon = {&Picture("video"), Vector4(1)};
    return buy;
}

// No back handler: back on the menu asks whether to quit the game.
UIMenuScreen& MenuTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Menu Screen");
    RectTransform& screen = root.AddComponent<RectTransform>();
    screen.Stretch();
    auto& menu = root.AddComponent<UIMenuScreen>();

    // Coins at the upper left, settings at the upper right.
    RectTransform& coins = Box(screen, "Coins", Vector2(0, 1), Vector2(MARGIN, -MARGIN),
                               Vector2(400, 110), Vector2(0, 1));
    Pill(coins, Vector4(0, 0, 0, 0.35f));
    RectTransform& coinIcon = Box(coins, "Coin", Vector2(0, 0.5f), Vector2(10, 0), Vector2(96),
                                  Vector2(0, 0.5f));
    PictureImage(coinIcon, &Picture("coin"));
    RectTransform& money = CreateUiObject("Money", coins);
    money.Stretch();
    // Starts past the coin, which ends at 106; aligned left, the number grows away from it.
    money.SetOffsetMin(Vector2(116, 0));
    money.SetOffsetMax(Vector2(-20, 0));
    menu.moneyLabel = &Label(money, 72, false, TextAnchor::MiddleLeft);

    RectTransform& settings = Box(screen, "Settings", Vector2(1, 1), Vector2(-MARGIN, -MARGIN),
                                  Vector2(120), Vector2(1, 1));
    StyledButton(settings, UiLook::Orange())
        .onClick.AddPersistentListener(menu, &UIMenuScreen::SettingsPressed);
    RectTransform& gear = CreateUiObject("Icon", settings);
    gear.Stretch();
    // The extra at the bottom keeps the gear centred on the face, above the button's lower edge.
    gear.SetOffsetMin(Vector2(18, 18 + UiLook::BUTTON_EDGE));
    gear.SetOffsetMax(Vector2(-18, -18));
    PictureImage(gear, &Picture("settings"));

    // Measured down from the top, the level takes 170 to 280, the level bar 300 to 470 and the
    // powers 500 to 630. The offsets are independent, so making one block taller means moving
    // those below it by hand.
    RectTransform& level = Box(screen, "Level", Vector2(0.5f, 1), Vector2(0, -170), Vector2(700, 110),
                               Vector2(0.5f, 1));
    menu.levelLabel = &Label(level, 88, false);
    menu.levelBar = &AddLevelBar(world, screen);

    RectTransform& powers = Box(screen, "Powers", Vector2(0.5f, 1), Vector2(0, -500),
                                Vector2(1080 - 2 * MARGIN, 130), Vector2(0.5f, 1));
    menu.playerPower = &AddPower(powers, "Player Power", -250, PLAYER_BLUE, "type_default");
    menu.enemyPower = &AddPower(powers, "Enemy Power", 250, ENEMY_RED, "skull");
    RectTransform& versus = Box(powers, "Versus", Vector2(0.5f), Vector2(0), Vector2(120, 110));
    Label(versus, 56, false).SetText("VS");

    // Stands 260 above the bottom, 40 clear of the play button, whose top is at 220.
    RectTransform& upgrades = Box(screen, "Upgrades", Vector2(0.5f, 0), Vector2(0, 260),
                                  Vector2(1080 - 2 * MARGIN, UPGRADE_HEIGHT), Vector2(0.5f, 0));
    // The button's width and a gap of 26. Offsets of -338, 0 and 338 centre the three on the row.
    const float step = UPGRADE_WIDTH + 26;
    menu.castleButton = &AddUpgradeButton(upgrades, "Castle Button", -step, "upgrade_castle", "CASTLE");
    menu.gearButton = &AddUpgradeButton(upgrades, "Gear Button", 0, "upgrade_gear", "GEAR");
    menu.armyButton = &AddUpgradeButton(upgrades, "Army Button", step, "upgrade_army", "ARMY");

    // The button's pivot is its centre, so half its height, 90, is added to the margin to put its
    // lower edge 40 above the bottom.
    Button& play = TitledButton(screen, "Play", "PLAY", Vector2(0.5f, 0), Vector2(0, MARGIN + 90),
                                Vector2(600, 180), UiLook::Green(), 96);
    play.onClick.AddPersistentListener(menu, &UIMenuScreen::Play);
    return menu;
}

// ---- game, win and lose ----------------------------------------------------------

UIGameScreen& GameTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Game Screen");
    RectTransform& screen = root.AddComponent<RectTransform>();
    screen.Stretch();
    auto& game = root.AddComponent<UIGameScreen>();
    // Back pauses the battle here.
    root.AddComponent<BackHandler>().onBack.AddPersistentListener(game, &UIGameScreen::Pause);
    // The view carries references to the parts just built, used below to fill the screen's fields
    // and to aim the tutorial, so the HUD has to be built first.
    const BattleHudView hud = BuildBattleHud(screen);
    game.abilities = hud.abilities;
    game.inputPanel = hud.inputPanel.Get();
    RectTransform& pivot = CreateUiObject("Lettering Pivot", screen);
    // Anchored to a fraction of the screen, not to an edge: on 1080 × 1920 the point is about 778
    // across and 1190 up, and it keeps its relative place on other shapes.
    pivot.SetAnchors(Vector2(0.72f, 0.62f), Vector2(0.72f, 0.62f));
    game.letteringPivot = &pivot.GetTransform();
    // The template's object is stored, not a copy placed on the screen.
    game.lettering = &BuildLetteringTemplate(world).Owner();
    // Over the HUD: the hints point at the bomb button and switch the input panel off.
    const RectTransform* bomb = RectTransform::Of(hud.abilities->uiBombAbility->Owner());
    // Children made later are drawn over earlier ones, which is why this comes after the HUD.
    game.tutorial = &BuildTutorial(screen, &hud.inputPanel->Owner(), bomb);
    return game;
}

// A dimmed screen with a title at its top over the world.
RectTransform& EndScreen(World& world, const char* name, const char* title, Vector4 titleColor) {
    SceneObject& root = world.CreateTemplate(name);
    RectTransform& screen = root.AddComponent<RectTransform>();
    screen.Stretch();
    root.AddComponent<Image>().SetColor(DIM);
    // The pivot is the banner's centre: 140 below the top less half of 200 leaves its upper edge
    // on the 40-unit margin.
    RectTransform& banner = Box(screen, "Title", Vector2(0.5f, 1), Vector2(0, -MARGIN - 100),
                                Vector2(880, 200));
    Pill(banner, titleColor);
    // Put on the banner and not on the screen, so the dimmed backdrop and the panel added later
    // are not under it.
    banner.Owner().AddComponent<UIPopIn>();
    RectTransform& text = CreateUiObject("Text", banner);
    text.Stretch();
    Label(text, 110, false).SetText(title);
    return screen;
}

// The win component goes on the root that EndScreen made, so the screen and its backdrop are one
// object. Both continue buttons and the back key lead to Continue; just the double reward button
// takes another path.
UIWinScreen& WinTemplate(World& world) {
    RectTransform& screen = EndScreen(world, "Win Screen", "VICTORY", UiLook::Green());
    auto& win = screen.Owner().AddComponent<UIWinScreen>();
    // A plain set of pointers to the built parts: those the screen works with later are stored in
    // its fields, and the buttons are needed only to connect their clicks.
    const WinPanelView panel = BuildWinPanel(screen);
    win.winPanel = panel.panel;
    win.defaultGroup = panel.defaultGroup;
    win.doubleRewardGroup = panel.doubleRewardGroup;
    win.doubleButtonCountLabel = panel.doubleRewardLabel;
    panel.continueButton->onClick.AddPersistentListener(win, &UIWinScreen::Continue);
    panel.doubleRewardButton->onClick.AddPersistentListener(win, &UIWinScreen::DoubleReward);
    panel.adContinueButton->onClick.AddPersistentListener(win, &UIWinScreen::Continue);
    screen.Owner().AddComponent<BackHandler>().onBack.AddPersistentListener(win, &UIWinScreen::Continue);
    return win;
}

// Built like the win screen but with a single way on: the panel's button and the back key both
// restart.
UILoseScreen& LoseTemplate(World& world) {
    RectTransform& screen = EndScreen(world, "Lose Screen", "DEFEAT", ENEMY_RED);
    auto& lose = screen.Owner().AddComponent<UILoseScreen>();
    const LosePanelView panel = BuildLosePanel(screen);
    lose.losePanel = panel.panel;
    panel.continueButton->onClick.AddPersistentListener(lose, &UILoseScreen::Restart);
    screen.Owner().AddComponent<BackHandler>().onBack.AddPersistentListener(lose, &UILoseScreen::Restart);
    return lose;
}

// The screen templates of a world, drawn with its first battle scene and reused.
class InterfaceTemplates final : public Object {
public:
    // The braces fix the order of building and of the list: menu, game, win, lose.
    explicit InterfaceTemplates(World& world)
        : Object("Interface Templates"),
          screens{&MenuTemplate(world), &GameTemplate(world), &WinTemplate(world),
                  &LoseTemplate(world)} {}

    // The world's own assets serve as the cache, so there is no global state and a new world
    // builds its own set. The search has to come first, or each call would add another set of
    // templates.
    static InterfaceTemplates& Of(World& world) {
        if (auto found = world.FindAssetsOfType<InterfaceTemplates>(); !found.empty())
            return *found.front();
        return world.AddAsset<InterfaceTemplates>(world);
    }

    // The controller takes its screens from this list.
    std::vector<Ref<UIScreen>> screens;
};

}  // namespace

UIController& AddBattleInterface(World& world) {
    // The results are dropped: the calls are there to have the UI and tween systems in place
    // before the objects that use them.
    world.System<UiSystem>();
    world.System<TweenSystem>();
    world.CreateObject("Balance").AddComponent<Vantrel::Balance>();
    // Returns at once when an earlier battle scene in this world has already built the templates;
    // the canvas and controller below are made anew on each call.
    const InterfaceTemplates& templates = InterfaceTemplates::Of(world);

    RectTransform& canvas = CreateUiObject("Interface");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    canvas.Owner().AddComponent<CanvasGroup>();
    auto& controller = canvas.Owner().AddComponent<UIController>();
    // `templates` is const, so the list is copied and the cached one stays whole for the next
    // scene.
    controller.screenPrefabs = templates.screens;
    // Fetched for the world in the same way as the screens; each popup has its own field in the
    // controller.
    const PopupTemplates& popups = PopupTemplates::Of(world);
    controller.chestPopupPrefab = popups.chest;
    controller.bombPopupPrefab = popups.bomb;
    controller.rateUsPopupPrefab = popups.rateUs;
    controller.gdprPopupPrefab = popups.gdpr;
    controller.settingsPopupPrefab = popups.settings;
    controller.pausePopupPrefab = popups.pause;

    // A dim sheet over the whole canvas, made here as its child and handed to the controller as an
    // object.
    RectTransform& block = CreateUiObject("Popup Block", canvas);
    block.Stretch();
    block.Owner().AddComponent<Image>().SetColor(DIM);
    controller.popupBlock = &block.Owner();
    return controller;
}

}  // namespace Bowsiege
