#pragma once
// The player's weapons: the handlers of the bomb states 124 to 129.

namespace turns {

// Fills the director's slots for the bomb states.
void registerWeaponHandlers();

} // namespace turns
