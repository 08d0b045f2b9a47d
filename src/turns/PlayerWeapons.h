#pragma once
// The player's weapons: the handlers of the bomb states 124 to 129.

namespace battle {
class DispatchTable;
}

namespace turns {

// Fills the director's slots for the bomb states.
void registerWeaponHandlers(battle::DispatchTable& table);

} // namespace turns
