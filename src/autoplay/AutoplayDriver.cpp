#include "autoplay/AutoplayDriver.h"

#include <iostream>
#include <string>

#include "autoplay/InverseDrag.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/Balance.h"
#include "framework/LevelService.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

using engine::Ref;
using engine::Routine;
using engine::Time;

namespace {

UpgradePrices PricesOfTheScene() {
    if (const Vantrel::Balance* balance = Vantrel::Balance::Instance())
        return UpgradePrices::From(*balance);
    return UpgradePrices::From(Vantrel::Balance{});
}

}  // namespace

void AutoplayDriver::Start() {
    planner_.emplace(settings.seed);
    habits_.emplace(settings.seed ^ 0x2545f491);
    StartRoutine(PlayLevels());
}

void AutoplayDriver::Print(const std::string& line) {
    std::ostream& to = out ? *out : std::cout;
    to << line << std::endl;
}

Level* AutoplayDriver::NewLevel() const {
    Level* level = Level::Instance();
    if (!level || level == level_.Get())
        return nullptr;
    return level;
}

Routine AutoplayDriver::PlayLevels() {
    for (int played = 0; played < settings.levels; ++played) {
        // A first start asks for consent on the loading screen before the battle loads.
        const double waitFrom = Time::UnscaledTime();
        while (!NewLevel() && Time::UnscaledTime() - waitFrom <= settings.battleWaitLimit) {
            if (TapButton(CONSENT_BUTTON))
                co_await TapTarget();
            co_await engine::NextFrame();
        }
        Level* level = NewLevel();
        if (!level) {
            engine::Log::Error("Autoplay: no battle scene within " +
                               std::to_string(int(settings.battleWaitLimit)) + " seconds");
            failed_ = true;
            break;
        }
        level_ = Ref<Level>(level);
        co_await PlayLevel();
        Print(reports_.back().Line());
        if (played + 1 == settings.levels)
            break;
        co_await engine::WaitRealSeconds(PANEL_LOOK);
        // The result screen's continue (a retry after a loss) comes in after its panel.
        const double panelFrom = Time::UnscaledTime();
        bool continued = false;
        while (reports_.back().outcome != LevelOutcome::Timeout &&
               Time::UnscaledTime() - panelFrom <= PANEL_WAIT_LIMIT) {
            if ((continued = TapButton(CONTINUE_BUTTON))) {
                co_await TapTarget();
                break;
            }
            co_await engine::NextFrame();
        }
        if (continued)
            continue;
        // A level that timed out has no result screen: it is left and played again.
        if (LevelController* controller = LevelController::Instance()) {
            controller->NewLevelScene();
        } else {
            engine::Log::Error("Autoplay: the battle scene has no level controller to load the next");
            failed_ = true;
            break;
        }
    }
    if (!failed_)
        Print(summary_.Line());
    finished_ = true;
    GetWorld().Quit();
}

Routine AutoplayDriver::PlayLevel() {
    Level* level = level_.Get();
    const double from = Time::UnscaledTime();
    const Vantrel::LevelSequenceInfo position = Vantrel::LevelService::Instance().CurrentSequenceInfo();
    // Read before a win moves the sequence on.
    std::string type;
    if (const LevelPack* pack = level->Pack())
        type = pack->GetLevelFeature(level->LevelInPack());
    outcome_.reset();
    turns_ = 0;
    kills_ = 0;
    auto turnToken = level->OnPlayerTurn += [this] {
        ++turns_;
        StartRoutine(PlayTurn());
    };
    auto winToken = level->OnLevelWin += [this] { outcome_ = LevelOutcome::Win; };
    auto loseToken = level->OnLevelLose += [this] { outcome_ = LevelOutcome::Lose; };
    Ref<AIController> enemy(level->GetAIController());
    engine::EventToken killToken = 0;
    if (enemy)
        killToken = enemy->OnUnitDie += [this](Unit&) { ++kills_; };

    // A look at the menu; meanwhile the castles are measured a physics step in.
    co_await engine::WaitRealSeconds(MENU_LOOK);
    // A popup the menu opened with (rate-us after enough play) holds the menu's buttons.
    while (level_ && AnswerPopup()) {
        co_await TapTarget();
        co_await engine::WaitRealSeconds(BUY_PAUSE);
    }
    MenuShopper shopper(PricesOfTheScene());
    while (level_) {
        engine::Button* purchase = shopper.NextPurchase(*level_);
        if (!purchase)
            break;
        tapTarget_ = purchase;
        co_await TapTarget();
        co_await engine::WaitRealSeconds(BUY_PAUSE);
    }
    if (TapButton(PLAY_BUTTON))
        co_await TapTarget();
    // A popup holds the turns until it is answered: the opened chest's reward is
    // claimed, a rate-us question or a bomb offer closed. Play is pressed again if
    // a popup came up over the menu before the press reached it.
    while (!outcome_ && level_ && Time::UnscaledTime() - from <= settings.levelTimeLimit) {
        if (AnswerPopup() || TapButton(PLAY_BUTTON))
            co_await TapTarget();
        co_await engine::NextFrame();
    }

    LevelReport report;
    report.levelNumber = position.id + 1;
    report.outcome = outcome_.value_or(LevelOutcome::Timeout);
    report.turns = turns_;
    report.kills = kills_;
    report.coins = Vantrel::PlayerInfo::Instance().Money();
    report.seconds = Time::UnscaledTime() - from;
    report.type = type;
    if ((level = level_.Get())) {
        level->OnPlayerTurn -= turnToken;
        level->OnLevelWin -= winToken;
        level->OnLevelLose -= loseToken;
    }
    if (enemy)
        enemy->OnUnitDie -= killToken;
    reports_.push_back(report);
    summary_.Add(report);
}

engine::Vector2 AutoplayDriver::StrokeBegin() {
    // Somewhere right of the middle: a full-power pull back and down stays on the screen.
    float x = 0.70f + 0.1f * float(habits_->NextDouble());
    float y = 0.45f + 0.15f * float(habits_->NextDouble());
    return {x * float(engine::Screen::Width()), y * float(engine::Screen::Height())};
}

void AutoplayDriver::MaybeUseBomb(Level& level) {
    PlayerController* player = level.GetPlayerController();
    auto& bombs = Vantrel::AbilitiesInfo::Instance();
    // The bomb button shows from the second level of the sequence on.
    if (!player || !player->BombAbility() || bombs.BombCount() <= 0 ||
        Vantrel::LevelService::Instance().CurrentSequenceInfo().id < 1)
        return;
    if (habits_->NextDouble() >= BOMB_CHANCE)
        return;
    player->BombAbility()->Apply(*player);
    bombs.SetBombCount(bombs.BombCount() - 1);
    player->ArrowChange();
}

bool AutoplayDriver::AnswerPopup() { return TapButton(CLAIM_BUTTON) || TapButton(CLOSE_BUTTON); }

bool AutoplayDriver::TapButton(const std::string& name) {
    // Asked every frame of a battle: the name is compared before any component is
    // looked at, so the walk over the castles' pieces costs little.
    engine::Button* found = nullptr;
    GetWorld().VisitLoaded(false, [&](engine::SceneObject& object) {
        if (object.Name() != name)
            return true;
        for (engine::Button* button : object.GetComponents<engine::Button>())
            if (button->IsInteractable()) {
                found = button;
                return false;
            }
        return true;
    });
    if (found)
        tapTarget_ = found;
    return found != nullptr;
}

Routine AutoplayDriver::TapTarget() {
    engine::Button* button = tapTarget_.Get();
    const engine::RectTransform* rect = button ? engine::RectTransform::Of(button->Owner()) : nullptr;
    if (!rect)
        co_return;
    const engine::Vector2 at = rect->ScreenRect().Center();
    engine::InputSystem& input = GetWorld().System<engine::InputSystem>();
    input.PointerDown(0, at);
    co_await engine::NextFrame();
    input.PointerUp(0, at);
    co_await engine::NextFrame();
}

Routine AutoplayDriver::PlayTurn() {
    double think = LEAST_THINK + (MOST_THINK - LEAST_THINK) * habits_->NextDouble();
    co_await engine::WaitRealSeconds(think);
    Level* level = level_.Get();
    if (!level)
        co_return;
    Ref<PlayerController> player(level->GetPlayerController());
    Ref<AIController> enemy(level->GetAIController());
    if (!player || !enemy || !player->IsActiveAndEnabled() || player->BlockShooting())
        co_return;
    MaybeUseBomb(*level);
    for (int stroke = 0; stroke < STROKES_PER_TURN; ++stroke) {
        std::optional<Aim> aim = planner_->Plan(*player, *enemy);
        if (!aim)
            co_return;
        DragRules rules{player->MaxPowerDistance(), ShotPlanner::LimitsOf(*player)};
        DragStroke drag = InverseDrag::For(*aim, rules, StrokeBegin());
        player->OnBeginDrag(drag.begin);
        for (const engine::Vector2& p : InverseDrag::Positions(drag, DRAG_EVENTS)) {
            co_await engine::NextFrame();
            if (!player || !enemy)
                co_return;
            player->OnDrag(p);
        }
        co_await engine::WaitRealSeconds(RELEASE_HOLD);
        if (!player || !enemy)
            co_return;
        player->OnEndDrag(drag.end);
        if (player->BlockShooting())
            co_return;
    }
}

}  // namespace Bowsiege
