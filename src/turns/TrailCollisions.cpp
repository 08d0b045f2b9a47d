/*
 * Lends box colliders to trails and takes them back through one static list shared by the whole
 * process. awake borrows a disabled box, or makes one on a new object when the list is empty;
 * onDestroy disables it and puts it back.
 */
#include "turns/TrailCollisions.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

#include <spdlog/spdlog.h>

namespace turns {

void TrailCollisions::reflect(platform::TypeBuilder<TrailCollisions>& t) {
    t.field("myTrail", &TrailCollisions::myTrail).field("myCollider", &TrailCollisions::myCollider);
}

std::vector<platform::Ref<platform::BoxCollider>>& TrailCollisions::unusedColliders() {
    static std::vector<platform::Ref<platform::BoxCollider>> pool;
    return pool;
}

void TrailCollisions::awake() {
    myTrail = object().getComponent<platform::TrailEffect>();
    auto& pool = unusedColliders();
    // Boxes of an earlier scene are gone with it; their handles are empty now.
    std::erase_if(pool, [](const platform::Ref<platform::BoxCollider>& box) { return !box; });
    // Needs the pruning above: front() is used without a further check. The box given back first
    // goes out first.
    if (!pool.empty()) {
        myCollider = pool.front();
        pool.erase(pool.begin());
        myCollider->setEnabled(true);
        return;
    }
    platform::SceneObject& holder = scene().createObject("TrailCollider");
    myCollider = holder.addComponent<platform::BoxCollider>();
}

void TrailCollisions::onTriggerEnter(platform::Collider& other) {
    spdlog::debug("Сработал коллайдер {}", other.object().name());
}

// A component that holds no box adds nothing, so no empty handle enters the pool here.
void TrailCollisions::onDestroy() {
    if (!myCollider)
        return;
    myCollider->setEnabled(false);
    unusedColliders().push_back(myCollider);
}

} // namespace turns
