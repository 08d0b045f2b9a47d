#include "units/Tank2Manager.h"

namespace units {

void Tank2Manager::reflect(platform::TypeBuilder<Tank2Manager>& t) {
    t.field("isDead", &Tank2Manager::isDead);
}

} // namespace units
