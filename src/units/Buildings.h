#pragma once
// The town's buildings under the ground units' fire: the director's states for a hit on the hotel,
// the church and the landowner's house. Each hit shows damage and counts; one hit too many destroys
// the building and loses the mission.

namespace battle {
class DispatchTable;
}

namespace units {

// Fills the director's slots for states 195, 198 and 201.
void registerBuildingHandlers(battle::DispatchTable& table);

} // namespace units
