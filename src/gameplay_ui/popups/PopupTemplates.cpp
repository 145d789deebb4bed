/*
 * Builds the six popups in code and caches them for each world. Every builder makes a panel, adds
 * the ribbon and contents, attaches the popup component and binds the buttons to that component's
 * methods; what those methods do is the popup's own matter. Each one also gets a BackHandler, so
 * the back key is taken by the popup. PopupTemplates::Of is the entry point that keeps the
 * results, while calling a builder directly makes another template.
 */
#include "gameplay_ui/popups/PopupTemplates.h"

#include <map>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackNavigation.h"
#include "engine/ui/UiLook.h"
#include "gameplay_ui/popups/PopupWidgets.h"

namespace Bowsiege {

using namespace engine;
using namespace popup_widgets;

namespace {

const Color RIBBON_BLUE = colors::Hex("#3D7FE0");
const Color GOLD = colors::Hex("#F2C230");
const Color LINK_BLUE = colors::Hex("#2F68C0");
constexpr int BODY_SIZE = 46;
constexpr Vector2 WIDE_BUTTON{520, 160};
constexpr Vector2 LINK_BUTTON{390, 110};
constexpr int STARS = 5;
constexpr float STAR_SIZE = 140;
constexpr float STAR_GAP = 10;
// The rays behind a reward turn once in this many seconds.
constexpr float RAYS_TURN_SECONDS = 12;

// Slowly turning rays behind a reward picture. The turn is a tween of the rays
// themselves, so it ends with them.
class TurningRays final : public Cloneable<TurningRays> {
protected:
    void Start() override {
        // Each loop adds a further full turn at a constant 30 degrees a second, so there is no
        // jump where loops meet. Ignoring the time scale keeps the rays moving when the game is
        // slowed or paused.
        TweenLocalRotateBy(GetTransform(), Vector3(0, 0, 1), -360, RAYS_TURN_SECONDS)
            ->SetEase(Ease::Linear)
            ->SetLoops(-1, LoopType::Incremental)
            ->SetIgnoreTimeScale();
    }
};

// A reward picture on turning rays.
void RewardPicture(RectTransform& panel, const char* picture, Vector2 anchor, float size) {
    // The rays are made before the picture, on the same anchor and 1.7 times its size: a 340
    // picture gets rays of 578 that show all around it.
    Image& rays = Picture(panel, "rays", anchor, Vector2(size * 1.7f));
    rays.SetColor(GOLD * Vector4(1, 1, 1, 0.8f));
    rays.Owner().AddComponent<TurningRays>();
    Picture(panel, picture, anchor, Vector2(size));
}

// A web link: blue words on an outlined cream button, so it reads as one on the panel.
Button& LinkButton(RectTransform& panel, const std::string& text, Vector2 anchor) {
    // The text serves here as the object's name, and the button's own label is left empty because
    // a blue one is added below.
    Button& button = RaisedButton(panel, text, "", UiLook::Cream(), anchor, LINK_BUTTON);
    Image& face = *button.Owner().GetComponent<Image>();
    UiLook::StylePanel(face);
    Label(*RectTransform::Of(button.Owner()), "Label", text, 40, Vector2(0.5f, 0.5f), LINK_BUTTON)
        .SetColor(LINK_BLUE);
    return button;
}

// Green while it can be pressed, grey until then.
void StyleWaitingButton(Button& button) {
    // The image goes white so that the tints alone decide the colour; a green image under a green
    // tint would come out darker. Highlighted is 4 percent and pressed 20 percent darker than
    // normal, with alpha kept at 1.
    button.Owner().GetComponent<Image>()->SetColor(Vector4(1));
    ColorBlock tints;
    tints.normalColor = UiLook::Green();
    tints.highlightedColor = UiLook::Green() * Vector4(0.96f, 0.96f, 0.96f, 1);
    tints.pressedColor = UiLook::Green() * Vector4(0.8f, 0.8f, 0.8f, 1);
    tints.disabledColor = UiLook::Grey();
    button.SetColors(tints);
}

// Back on the popup runs `method`, as its close button does.
template <class T>
BackHandler& CloseOnBack(T& popup, void (T::*method)()) {
    // The handler is returned so that a caller can add a second method to the same back press, as
    // the bomb popup does.
    auto& back = popup.Owner().template AddComponent<BackHandler>();
    back.onBack.AddPersistentListener(popup, method);
    return back;
}

}  // namespace

UIChestPopup& BuildChestPopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "Chest Popup", Vector2(860, 900));
    Ribbon(panel, "Chest opened!", RIBBON_BLUE);
    RewardPicture(panel, "chest", Vector2(0.5f, 0.6f), 340);
    Label(panel, "Reward", "A bomb for your arrows", BODY_SIZE, Vector2(0.5f, 0.33f),
          Vector2(760, 70));
    Picture(panel, "bomb", Vector2(0.44f, 0.25f), Vector2(90));
    Label(panel, "Amount", "+1", 64, Vector2(0.56f, 0.25f), Vector2(120, 90));
    Button& claim =
        RaisedButton(panel, "Claim", "Claim", UiLook::Green(), Vector2(0.5f, 0.1f), WIDE_BUTTON);
    auto& popup = panel.Owner().AddComponent<UIChestPopup>();
    // The claim button and the back key must stay bound to the same method, since this popup gets
    // no close button.
    claim.onClick.AddPersistentListener(popup, &UIChestPopup::Remove);
    // Its only way out is the claim, so back claims too: the reward is never lost.
    CloseOnBack(popup, &UIChestPopup::Remove);
    return popup;
}

UIBombPopup& BuildBombPopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "Bomb Popup", Vector2(860, 900));
    Ribbon(panel, "Out of bombs", RIBBON_BLUE);
    RewardPicture(panel, "bomb", Vector2(0.5f, 0.6f), 300);
    Label(panel, "Offer", "Watch a video to get a bomb", BODY_SIZE, Vector2(0.5f, 0.3f),
          Vector2(760, 70));
    Button& watch =
        RaisedButton(panel, "Watch", "", UiLook::Orange(), Vector2(0.5f, 0.12f), WIDE_BUTTON);
    RectTransform& watchRect = *RectTransform::Of(watch.Owner());
    // Picture and text share the 520 wide button: the picture is centred at 114 and ends near 162,
    // where the 300 wide label centred at 312 begins. A change to one size or anchor makes them
    // overlap or drift apart.
    Picture(watchRect, "video", Vector2(0.22f, 0.54f), Vector2(96));
    BrightLabel(watchRect, "Label", "Watch", 60, Vector2(0.6f, 0.54f), Vector2(300, 120));
    Button& close = CloseButton(panel);
    auto& popup = panel.Owner().AddComponent<UIBombPopup>();
    watch.onClick.AddPersistentListener(popup, &UIBombPopup::WatchAd);
    // Closing takes two calls, ButtonClose and then Remove. The back key registers the same pair
    // in the same order, so a change here has to be repeated there.
    close.onClick.AddPersistentListener(popup, &UIBombPopup::ButtonClose);
    close.onClick.AddPersistentListener(popup, &UIBombPopup::Remove);
    CloseOnBack(popup, &UIBombPopup::ButtonClose).onBack.AddPersistentListener(popup, &UIBombPopup::Remove);
    return popup;
}

UIRateUsPopup& BuildRateUsPopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "Rate Us Popup", Vector2(900, 820));
    Ribbon(panel, "Rate us", RIBBON_BLUE);
    Label(panel, "Question", "Enjoying Bowsiege?\nTap a star to rate it.", BODY_SIZE,
          Vector2(0.5f, 0.7f), Vector2(800, 140));
    // Added ahead of the stars because the loop reads the inactive colour from it and fills its
    // button list.
    auto& popup = panel.Owner().AddComponent<UIRateUsPopup>();
    // Five stars and four gaps make 5 * 140 + 4 * 10 = 740. Anchors are shares of the panel, so
    // the offset from the centre is divided by its width of 900: the first star lands at 0.5 - 300
    // / 900, about 0.17, the third at 0.5 and the last at about 0.83.
    const float rowWidth = STARS * STAR_SIZE + (STARS - 1) * STAR_GAP;
    for (int i = 0; i < STARS; ++i) {
        float x = 0.5f + (-rowWidth / 2 + STAR_SIZE / 2 + float(i) * (STAR_SIZE + STAR_GAP)) /
                             panel.SizeDelta().x;
        Image& star = Picture(panel, "star", Vector2(x, 0.45f), Vector2(STAR_SIZE));
        star.Owner().SetName("Star " + std::to_string(i + 1));
        // The star is a button as well as a picture, so its image has to receive touches.
        star.SetRaycastTarget(true);
        star.SetColor(popup.startInactiveColor);
        Button& button = star.Owner().AddComponent<Button>();
        button.SetTargetGraphic(&star);
        // Stars are added from left to right, so index 0 is "Star 1".
        popup.starButtons.emplace_back(&button);
    }
    Button& rate =
        RaisedButton(panel, "Rate", "Rate", UiLook::Green(), Vector2(0.5f, 0.15f), WIDE_BUTTON);
    // This sets only the colours for each state; whether the button can be pressed is not decided
    // here.
    StyleWaitingButton(rate);
    popup.rateButton = Ref<Button>(&rate);
    Button& close = CloseButton(panel);
    rate.onClick.AddPersistentListener(popup, &UIRateUsPopup::OnRate);
    close.onClick.AddPersistentListener(popup, &UIRateUsPopup::OnClose);
    CloseOnBack(popup, &UIRateUsPopup::OnClose);
    return popup;
}

UIGDPRPopup& BuildGDPRPopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "GDPR Popup", Vector2(920, 960));
    Ribbon(panel, "Your privacy", RIBBON_BLUE);
    Label(panel, "Body",
          "We and our ad partners use data from your device to show you ads that suit you. "
          "Tap Accept to agree to personalised ads, as our Privacy Policy and Terms of Use "
          "explain.",
          44, Vector2(0.5f, 0.63f), Vector2(800, 420));
    // The two links sit side by side on the 920 wide panel: at 390 each, centred at about 248 and
    // 672, they leave a gap of about 33 between them.
    Button& privacy = LinkButton(panel, "Privacy Policy", Vector2(0.27f, 0.31f));
    Button& terms = LinkButton(panel, "Terms of Use", Vector2(0.73f, 0.31f));
    Button& accept =
        RaisedButton(panel, "Accept", "Accept", UiLook::Green(), Vector2(0.5f, 0.12f), WIDE_BUTTON);
    auto& popup = panel.Owner().AddComponent<UIGDPRPopup>();
    // The links and the answer have separate methods, and only the accept button is bound to
    // OnAccept.
    privacy.onClick.AddPersistentListener(popup, &UIGDPRPopup::OpenPrivacyLink);
    terms.onClick.AddPersistentListener(popup, &UIGDPRPopup::OpenTermsLink);
    accept.onClick.AddPersistentListener(popup, &UIGDPRPopup::OnAccept);
    // Consent must be answered, and back is no answer: it is taken here and does
    // nothing, so that it neither closes the question nor reaches the screen under it.
    panel.Owner().AddComponent<BackHandler>();
    return popup;
}

UISettingsPopup& BuildSettingsPopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "Settings Popup", Vector2(860, 700));
    Ribbon(panel, "Settings", RIBBON_BLUE);
    Picture(panel, "settings", Vector2(0.5f, 0.6f), Vector2(200));
    Button& privacy = RaisedButton(panel, "Privacy", "Privacy settings", UiLook::Green(),
                                   Vector2(0.5f, 0.2f), Vector2(620, 160));
    Button& close = CloseButton(panel);
    auto& popup = panel.Owner().AddComponent<UISettingsPopup>();
    privacy.onClick.AddPersistentListener(popup, &UISettingsPopup::OpenPrivacy);
    // The cross and the back key share Close, while the privacy button has its own method.
    close.onClick.AddPersistentListener(popup, &UISettingsPopup::Close);
    CloseOnBack(popup, &UISettingsPopup::Close);
    return popup;
}

UIPausePopup& BuildPausePopupTemplate(World& world) {
    RectTransform& panel = Panel(world, "Pause Popup", Vector2(760, 520));
    Ribbon(panel, "Paused", RIBBON_BLUE);
    Button& resume =
        RaisedButton(panel, "Resume", "Resume", UiLook::Green(), Vector2(0.5f, 0.4f), WIDE_BUTTON);
    auto& popup = panel.Owner().AddComponent<UIPausePopup>();
    // There is no close button, so the button and the back key are the two ways out, and both run
    // Resume: leaving this popup means resuming.
    resume.onClick.AddPersistentListener(popup, &UIPausePopup::Resume);
    CloseOnBack(popup, &UIPausePopup::Resume);
    return popup;
}

const PopupTemplates& PopupTemplates::Of(World& world) {
    // A world that ends takes its templates along; one at the same address later builds anew.
    static std::map<const World*, PopupTemplates> built;
    // A world seen for the first time gets an entry of null refs here, which the test below takes
    // as not built. Map entries do not move when others are added, so the returned reference stays
    // valid.
    PopupTemplates& templates = built[&world];
    // One missing template is enough to rebuild all six, so the set always comes from a single
    // pass. When all are present nothing is created, and repeated calls return the same templates.
    if (!templates.chest || !templates.bomb || !templates.rateUs || !templates.gdpr ||
        !templates.settings || !templates.pause)
        templates = PopupTemplates{
            Ref<UIChestPopup>(&BuildChestPopupTemplate(world)),
            Ref<UIBombPopup>(&BuildBombPopupTemplate(world)),
            Ref<UIRateUsPopup>(&BuildRateUsPopupTemplate(world)),
            Ref<UIGDPRPopup>(&BuildGDPRPopupTemplate(world)),
            Ref<UISettingsPopup>(&BuildSettingsPopupTemplate(world)),
            Ref<UIPausePopup>(&BuildPausePopupTemplate(world)),
        };
    return templates;
}

}  // namespace Bowsiege
