#pragma once
// Ammunition counts, shared by the weapons and the heat trap: each use costs one unit, which goes
// to the store and is saved at once, so a reload or a crash of the game keeps it.

#include "platform/Object.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace battle {
class Scene1Manager;
}

namespace turns {

// Shows a count on its label; nothing without a label.
void setCount(const platform::Ref<platform::Text>& label, int value);
// One unit used: the new count goes to the store under `key` and is saved at once.
void spend(battle::Scene1Manager& m, int& count, std::string_view key);
// With none left the player is told (panelNoAmmo) and true comes back: the use does not happen.
bool refuseWhenEmpty(battle::Scene1Manager& m, int count);

} // namespace turns
