/*
 * Adds the UI component types to the shared registry in one call. A new UI component needs its own
 * line in registerUiTypes to be registered along with the others.
 */
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PunchScale.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {
void registerUiTypes() {
    Registry& r = Registry::instance();
    r.add<Canvas>();
    r.add<UiRect>();
    r.add<Image>();
    r.add<Text>();
    r.add<Button>();
    r.add<Slider>();
    r.add<PunchScale>();
    r.add<UiGroup>();
}
} // namespace platform
