#include "units/M8TruckManager.h"

namespace units {

void M8TruckManager::reflect(platform::TypeBuilder<M8TruckManager>& t) {
    t.field("isDead", &M8TruckManager::isDead);
}

} // namespace units
