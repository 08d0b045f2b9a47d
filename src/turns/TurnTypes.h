#pragma once

namespace turns {

// Registers the turn components and fills the director's slots of the turn states. Runs once.
void registerTurnTypes();

} // namespace turns
