#include "units/M10TriggerGroup2.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

#include <spdlog/spdlog.h>

namespace units {

void M10TriggerGroup2::reflect(platform::TypeBuilder<M10TriggerGroup2>&) {}

void M10TriggerGroup2::start() {
    scm = battle::Scene1Manager::find(scene());
}

void M10TriggerGroup2::onTriggerEnter(platform::Collider& other) {
    if (!game::contains(game::lowerName(other.object()), "playerplane"))
        return;
    // The director switches this trigger's object off, so only the first crossing counts.
    if (battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "M10TriggerGroup2"))
        m->M10TriggerGroup2_AnimationEnable();
    spdlog::debug("Игрок пересек ущелье");
}

} // namespace units
