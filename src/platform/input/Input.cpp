#include "platform/input/Input.h"
namespace platform {
void Input::beginStep() {}
void Input::endStep() {}
void Input::endFrame() {}
} // namespace platform
