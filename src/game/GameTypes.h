#pragma once
// Registers every component type of the engine and the game with the registry, once.

namespace game {
void registerAllTypes();
}
