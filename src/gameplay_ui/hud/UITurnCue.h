#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "gameplay/TurnSide.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

// Tells whose turn it is: the side's cue pops in under its health bar when its
// turn starts and goes when the turn ends, so between turns neither shows.
class UITurnCue final : public engine::Cloneable<UITurnCue> {
public:
    engine::Ref<engine::SceneObject> playerCue;
    engine::Ref<engine::SceneObject> enemyCue;

    static constexpr float SHOW_SECONDS = 0.35f;
    static constexpr float HIDE_SECONDS = 0.2f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Level_OnTurnStarted(TurnSide side);
    void Level_OnTurnEnd(TurnSide side);
    engine::SceneObject* CueOf(TurnSide side) const;

    engine::Ref<Level> level;
    engine::EventToken startedToken = 0, endToken = 0;
};

}  // namespace Bowsiege
