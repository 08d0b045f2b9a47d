#pragma once
// The end of a mission that is not a win (failure, reload), and the shop, adverts and sharing that
// mission ends lead to.

namespace battle {

class DispatchTable;

// The director's operation that loads the battle again for the next attempt.
inline constexpr const char* kRestartOperation = "resatartMissionWithDelay";
// The director's operation that gives the view back to the free camera.
inline constexpr const char* kFreeCameraOperation = "switchToVcam_Free_Camera";

// Fills the director's slots for the failure states (MissionEnd.cpp).
void registerMissionEndHandlers(DispatchTable& table);
// Fills the director's slot for the shop's state (Shop.cpp).
void registerShopHandlers(DispatchTable& table);
// The shop's and the advert simulator's component types (MissionEnd.cpp).
void registerMissionEndServices();
// Sends the networks' advert events to the running battle's director (Adverts.cpp).
void registerAdvertRoute();

} // namespace battle
