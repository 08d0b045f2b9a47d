#include "host/desktop/UiRenderer.h"

#include "platform/Scene.h"

namespace host {

struct UiRenderer::Impl {};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(std::string& error) {
    error.clear();
    return true;
}

void UiRenderer::draw(platform::Scene&, int, int) {}

} // namespace host
