#pragma once
// Sits in the loading scene and, on its first frame, runs the work Loader::Load left for it.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace frontend {

class LoaderCallback : public platform::Component {
public:
    static constexpr const char* typeName = "LoaderCallback";
    static void reflect(platform::TypeBuilder<LoaderCallback>&) {}

    bool isFirstUpdate = true;

    void update() override;
};

} // namespace frontend
