#pragma once
// The director's side of the ground units' numbered turns (missions 1 and 3): picking the next turn
// of the jeep or a tank, starting its clip with its camera, and recording it when the clip ends.

namespace battle {
class DispatchTable;
}

namespace units {

// Fills the director's slots for states 147 to 194.
void registerGroundUnitHandlers(battle::DispatchTable& table);

} // namespace units
