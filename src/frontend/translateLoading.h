#pragma once
// The loading scene's one text in English; on a Russian device the authored Russian stays.

#include "frontend/GameLanguage.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace frontend {

class translateLoading : public platform::Component {
public:
    static constexpr const char* typeName = "translateLoading";
    static void reflect(platform::TypeBuilder<translateLoading>&) {}

    GameLanguage gameLanguage = GameLanguage::RUS; // set when it starts

    void start() override;
};

} // namespace frontend
