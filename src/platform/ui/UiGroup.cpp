/*
 * Reads an object's own UiGroup to decide whether it shows; a missing or disabled group hides
 * nothing.
 */
#include "platform/ui/UiGroup.h"

#include "platform/SceneObject.h"

namespace platform {

bool uiGroupShows(const SceneObject& object) {
    const UiGroup* group = object.getComponent<UiGroup>();
    return !group || !group->enabled() || group->shown;
}

} // namespace platform
