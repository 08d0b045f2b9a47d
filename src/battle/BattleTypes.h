#pragma once
// Registers the battle director's component types and the handlers of the states it owns, once.

namespace battle {
void registerBattleTypes();
}
