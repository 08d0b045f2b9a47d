#pragma once
// The missions' handlers (intros, mission play, completion), registered by mission.

namespace battle {

class DispatchTable;

// Fills the director's slots for the first five missions' states.
void registerMission1to5Handlers(DispatchTable& table);

} // namespace battle
