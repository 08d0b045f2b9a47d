/*
 * Hands a jeep or tank that enters the barrier's trigger volume to the director together with the
 * barrier, after sorting the arrival by words in its name.
 */
#include "units/CrashShlackbaum.h"

#include "battle/Scene1Manager.h"
#include "game/Names.h"
#include "platform/physics/Collider.h"
#include "units/UnitHelpers.h"

namespace units {

void CrashShlackbaum::reflect(platform::TypeBuilder<CrashShlackbaum>&) {}

void CrashShlackbaum::start() {
    scm = battle::Scene1Manager::find(scene());
}

void CrashShlackbaum::onTriggerEnter(platform::Collider& other) {
    const platform::Ref<platform::SceneObject> unit(other.object());
    const std::string& name = unit->name();
    const bool jeep = game::contains(name, "Hammer");
    const bool tank = game::contains(name, "Tank");
    if (!jeep && !tank)
        return;
    // Asked for only after the name test, so an object that is neither jeep nor tank leaves before
    // the director is looked up.
    battle::Scene1Manager* m = battle::Scene1Manager::findFor(*this, scm, "CrashShlackbaum");
    if (!m)
        return;
    const platform::Ref<platform::SceneObject> barrier(object());
    // A name with both words breaks the barrier twice, as two units would.
    if (jeep)
        m->crashShlakbaum(barrier, unit);
    if (tank)
        m->crashShlakbaum(barrier, unit);
}

} // namespace units
