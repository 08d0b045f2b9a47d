#pragma once
// A pool of trigger boxes for trail effects: each trail takes a box from the pool when it is made
// and gives it back when it goes, so trails do not make and destroy colliders all the time. It logs
// what enters; it neither sizes nor moves the box.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/effects/TrailEffect.h"
#include "platform/physics/BoxCollider.h"

#include <vector>

namespace turns {

class TrailCollisions : public platform::Component {
public:
    static constexpr const char* typeName = "TrailCollisions";
    static void reflect(platform::TypeBuilder<TrailCollisions>& t);

    void awake() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onDestroy() override;

    platform::Ref<platform::TrailEffect> myTrail;    // the trail on this object
    platform::Ref<platform::BoxCollider> myCollider; // the box taken from the pool

    // Boxes given back and not yet taken again, for the whole process.
    static std::vector<platform::Ref<platform::BoxCollider>>& unusedColliders();
};

} // namespace turns
