/*
 * Hides the referenced panel, or logs a warning when the reference is empty.
 */
#include "battle/ClosePanelDarkOut.h"

#include <spdlog/spdlog.h>

namespace battle {

void ClosePanelDarkOut::closePanel() {
    if (panel)
        panel->setActive(false);
    else
        spdlog::warn("DIRECTOR: ClosePanelDarkOut on '{}' has no panel", name());
}

} // namespace battle
