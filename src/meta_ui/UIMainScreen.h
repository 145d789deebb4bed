#pragma once

#include <vector>

#include "meta/SquadPoint.h"
#include "meta_ui/UISquadCardsPanel.h"
#include "meta_ui/UISquadPoint.h"

namespace Bowsiege {

// The squad screen: the card panel, and a marker over each squad point of the
// scene on which a lifted card can be dropped.
class UIMainScreen : public engine::Cloneable<UIMainScreen> {
public:
    std::vector<engine::Ref<SquadPoint>> sceneSquadPoints;
    engine::Ref<UISquadPoint> squadPointPrefab;  // a template
    engine::Ref<UISquadCardsPanel> squadCardsPanel;

    UISquadPoint* SelectedPoint() const { return selectedPoint.Get(); }
    UISquadCard* DraggedOutCard() const { return draggedOutCard.Get(); }
    // The markers, one per scene point in order.
    const std::vector<engine::Ref<UISquadPoint>>& SquadPoints() const { return squadPoints; }

protected:
    void Start() override;

private:
    void PlaceMarker(SquadPoint& point);
    void Drop(UISquadCard* card);

    std::vector<engine::Ref<UISquadPoint>> squadPoints;
    engine::Ref<UISquadPoint> selectedPoint;
    engine::Ref<UISquadCard> draggedOutCard;
};

}  // namespace Bowsiege
