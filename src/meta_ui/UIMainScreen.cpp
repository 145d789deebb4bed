/*
 * Connects dragging a card out of the panel with dropping it on a squad point. Start subscribes to
 * the panel and puts a marker over each scene point. While a card is out, the markers' enter and
 * exit events keep selectedPoint current, and the end of the drag hands the card to that point and
 * refreshes the panel.
 */
#include "meta_ui/UIMainScreen.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "meta_ui/UISquadTester.h"

namespace Bowsiege {

using namespace engine;

void UIMainScreen::Start() {
    // The handlers hold a Ref and test it, so they do nothing if the panel outlives this screen.
    Ref<UIMainScreen> self(this);
    if (squadCardsPanel) {
        squadCardsPanel->OnCardDraggedOut += [self](UISquadCard* card) {
            if (self) self->draggedOutCard = card;
        };
        squadCardsPanel->OnCardFinishedDragging += [self](UISquadCard* card) {
            if (self) self->Drop(card);
        };
    }
    for (auto& point : sceneSquadPoints)
        if (point) PlaceMarker(*point);
}

void UIMainScreen::PlaceMarker(SquadPoint& point) {
    if (!squadPointPrefab) return;
    UISquadPoint& marker = Instantiate(*squadPointPrefab, &GetTransform());
    // Over the scene point as the main camera sees it now; markers do not follow later moves.
    if (Camera* camera = Camera::Main())
        if (RectTransform* rect = RectTransform::Of(marker.Owner())) {
            // Equal minimum and maximum anchors pin the marker to one spot of its parent.
            Vector3 viewport = camera->WorldToViewportPoint(point.GetTransform().Position());
            rect->SetAnchors(Vector2(viewport), Vector2(viewport));
        }
    marker.Setup(point);
    squadPoints.emplace_back(&marker);
    // The marker is a child of this screen, so it never outlives it.
    Ref<UISquadPoint> markerRef(&marker);
    marker.OnPointerEnterEvent += [this, markerRef] {
        if (draggedOutCard) selectedPoint = markerRef;
    };
    marker.OnPointerExitEvent += [this, markerRef] {
        // Entering a new marker may be reported before leaving the old one; the comparison keeps
        // the late exit from clearing the new selection.
        if (selectedPoint == markerRef) selectedPoint = nullptr;
    };
}

void UIMainScreen::Drop(UISquadCard* card) {
    if (selectedPoint && card)
        if (auto* tester = FindObjectOfType<UISquadTester>()) {
            CardsCollection& collection = tester->Collection();
            selectedPoint->AddCard(card->Card(), collection);
            if (squadCardsPanel) squadCardsPanel->Setup(collection);
        }
    // Cleared on every path, so that passing over a marker without a card selects nothing.
    draggedOutCard = nullptr;
}

}  // namespace Bowsiege
