#include "turns/PlayerPlane1Manager.h"

namespace turns {

void PlayerPlane1Manager::reflect(platform::TypeBuilder<PlayerPlane1Manager>& t) {
    t.field("planeIsCrashed", &PlayerPlane1Manager::planeIsCrashed);
    t.field("isDead", &PlayerPlane1Manager::isDead);
}

} // namespace turns
