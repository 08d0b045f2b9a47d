#include "units/M5RiverBoat.h"

namespace units {

void M5RiverBoat::reflect(platform::TypeBuilder<M5RiverBoat>& t) {
    t.field("isDead", &M5RiverBoat::isDead);
}

} // namespace units
