#pragma once
// A road barrier: a jeep or tank driving into its trigger volume breaks it open (the director's
// crashShlakbaum throws the parts; the units' clips play the breaking sound).

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

namespace battle {
class Scene1Manager;
}

namespace units {

class CrashShlackbaum : public platform::Component {
public:
    static constexpr const char* typeName = "CrashShlackbaum";
    static void reflect(platform::TypeBuilder<CrashShlackbaum>& t);

    platform::Ref<battle::Scene1Manager> scm; // the director, found at start

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace units
