#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"
#include "meta/CardsCollection.h"
#include "meta/SquadPoint.h"

namespace Bowsiege {

// The on-screen marker of a squad point in the scene; cards are dropped on it.
class UISquadPoint : public engine::Cloneable<UISquadPoint>,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    engine::Event<> OnPointerEnterEvent;
    engine::Event<> OnPointerExitEvent;

    void Setup(SquadPoint& scenePoint) { point = &scenePoint; }
    SquadPoint* Point() const { return point.Get(); }
    void AddCard(const SquadCardPtr& card, CardsCollection& collection);

    void OnPointerEnter(engine::PointerEventData&) override { OnPointerEnterEvent.Raise(); }
    void OnPointerExit(engine::PointerEventData&) override { OnPointerExitEvent.Raise(); }

private:
    engine::Ref<SquadPoint> point;
};

}  // namespace Bowsiege
