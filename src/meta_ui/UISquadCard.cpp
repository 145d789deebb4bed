/*
 * Fills the card's labels and icon, skipping those not set; a null card blanks them all, and a
 * null type blanks only name and icon.
 */
#include "meta_ui/UISquadCard.h"

#include <string>

#include "meta/SquadType.h"

namespace Bowsiege {

void UISquadCard::SetCard(SquadCardPtr newCard) {
    card = std::move(newCard);
    const SquadType* type = card ? card->GetSquadType() : nullptr;
    if (nameLabel) nameLabel->SetText(type ? type->SquadName() : "");
    if (iconImage) iconImage->SetSprite(type ? type->Icon() : nullptr);
    if (levelLabel) levelLabel->SetText(card ? std::to_string(card->Level() + 1) : "");
}

}  // namespace Bowsiege
