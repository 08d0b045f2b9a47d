/*
 * Polls the director's stock every frame and shows it as a colour on the count and as the shop
 * hint's visibility. start() caches the director, held() maps the weapon string to one inventory
 * field, and lateUpdate() applies the result without remembering the previous count.
 */
#include "battle/AmmoCounter.h"

#include "battle/Scene1Manager.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

#include <spdlog/spdlog.h>

namespace battle {

void AmmoCounter::reflect(platform::TypeBuilder<AmmoCounter>& t) {
    t.field("weapon", &AmmoCounter::weapon)
        .field("count", &AmmoCounter::count)
        .field("shopHint", &AmmoCounter::shopHint)
        .field("color", &AmmoCounter::color)
        .field("emptyColor", &AmmoCounter::emptyColor);
}

void AmmoCounter::start() {
    scm = Scene1Manager::find(object().scene());
}

int AmmoCounter::held() const {
    if (!scm)
        return -1;
    if (weapon == "bullets")
        return scm->inventoryPlayerBullets;
    if (weapon == "bombs")
        return scm->inventoryPlayerCommonBombs;
    if (weapon == "tesla")
        return scm->inventoryPlayerTesla;
    return -1;
}

void AmmoCounter::lateUpdate() {
    const int n = held();
    if (n < 0) {
        // Logged at most once per component. Without a director the row is left as it was, with no
        // message.
        if (!warned_ && scm)
            spdlog::warn("CONTENT: '{}': AmmoCounter has an unknown weapon '{}'", object().name(), weapon);
        warned_ = true;
        return;
    }
    const bool empty = n == 0;
    if (count)
        count->color = empty ? emptyColor : color;
    // Compared first so that setActive runs only when the hint has to change.
    if (shopHint && shopHint->activeSelf() != empty)
        shopHint->setActive(empty);
}

} // namespace battle
