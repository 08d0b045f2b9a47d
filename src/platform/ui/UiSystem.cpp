#include "platform/ui/UiSystem.h"
namespace platform {
UiSystem::~UiSystem() = default;
void UiSystem::processPointer() {}
} // namespace platform
