/*
 * Supplies the default test for whether a component is held, and works out the endless board's
 * ceiling row.
 */
#include "board/BoardRules.h"

#include <algorithm>

#include "board/BoardEgg.h"

// An empty component is not held, since any_of over nothing is false.
bool BoardRules::holdsComponent(const std::vector<BoardEgg*>& component) const {
    const int ceiling = ceilingRow();
    return std::any_of(component.begin(), component.end(),
                       [ceiling](const BoardEgg* egg) { return egg->row() >= ceiling; });
}

EndlessBoardRules::EndlessBoardRules(float deviceScale)
    : ceilingRow_(roundHalfAway(21.f * std::max(1.f, deviceScale))) {}
