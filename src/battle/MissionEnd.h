#pragma once
// The end of a mission that is not a win: failure, reload, and the way to the shop.

namespace battle {

class DispatchTable;

// Fills the director's slots for the failure and shop states.
void registerMissionEndHandlers(DispatchTable& table);
// The shop's and the advert simulator's component types, and the route of advert events to the battle.
void registerMissionEndServices();

} // namespace battle
