/*
 * Keeps the shared bookkeeping of limited ammunition. A use first asks refuseWhenEmpty and, if it
 * may go ahead, calls spend.
 */
#include "turns/Ammunition.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"

#include <spdlog/spdlog.h>
#include <string>

namespace turns {

void setCount(const platform::Ref<platform::Text>& label, int value) {
    if (label)
        label->text = std::to_string(value);
}

// Takes the caller's own counter by reference and does not check for zero. Without a store the
// count still drops for this session.
void spend(battle::Scene1Manager& m, int& count, std::string_view key) {
    --count;
    if (platform::SettingsStore* store = m.engine().store()) {
        store->setInt(key, count);
        store->save();
    } else
        spdlog::error("DIRECTOR: no settings store; {} is not kept", key);
}

bool refuseWhenEmpty(battle::Scene1Manager& m, int count) {
    if (count > 0)
        return false;
    game::setActive(m.panelNoAmmo, true);
    return true;
}

} // namespace turns
