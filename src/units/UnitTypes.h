#pragma once
// Registers the ground and water unit component types, once.

namespace units {
void registerUnitTypes();
}
