/*
 * Hands a dropped card on to the squad point this marker was set up with, and does nothing while
 * there is none.
 */
#include "meta_ui/UISquadPoint.h"

namespace Bowsiege {

void UISquadPoint::AddCard(const SquadCardPtr& card, CardsCollection& collection) {
    if (point) point->AddCard(card, collection);
}

}  // namespace Bowsiege
