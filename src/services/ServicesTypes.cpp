/*
 * Adds MobileNotification and MobileUtilsScript to the shared type registry when called, not
 * through static initialisers.
 */
#include "services/ServicesTypes.h"

#include "platform/Reflection.h"
#include "services/MobileNotification.h"
#include "services/MobileUtilsScript.h"

namespace services {

void registerServicesTypes() {
    auto& registry = platform::Registry::instance();
    registry.add<MobileNotification>();
    registry.add<MobileUtilsScript>();
}

} // namespace services
