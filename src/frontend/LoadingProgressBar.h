#pragma once
// The loading scene's bar: the image of its own object, filled every frame to the background
// load's progress as the engine reports it, without smoothing.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/Image.h"

namespace frontend {

class LoadingProgressBar : public platform::Component {
public:
    static constexpr const char* typeName = "LoadingProgressBar";
    static void reflect(platform::TypeBuilder<LoadingProgressBar>&) {}

    platform::Ref<platform::Image> image; // looked up on its own object when it wakes

    void awake() override;
    void update() override;
};

} // namespace frontend
