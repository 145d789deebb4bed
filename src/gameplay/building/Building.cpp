/*
 * Builds each element that is set; an empty reference is skipped and doesn't stop those after it.
 */
#include "gameplay/building/Building.h"

namespace Bowsiege {

void Building::Build() {
    for (auto& element : elements)
        if (element)
            element->Build();
}

}  // namespace Bowsiege
