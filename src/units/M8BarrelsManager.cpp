#include "units/M8BarrelsManager.h"

namespace units {

void M8BarrelsManager::reflect(platform::TypeBuilder<M8BarrelsManager>& t) {
    t.field("isDead", &M8BarrelsManager::isDead);
}

} // namespace units
