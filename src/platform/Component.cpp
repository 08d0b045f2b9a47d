/*
 * Lets a component act through its surroundings: place and name come from the owning object, the
 * engine from that object's scene. Delayed calls and routines are kept by the engine, keyed by
 * this component. A delayed call returns here through callOperation, which looks the name up in
 * the registered type.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
Engine& Component::engine() const {
    return owner_->scene().engine();
}
const std::string& Component::name() const {
    return owner_->name();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_)
        return;
    // Stored before the owner is told, so callbacks that read enabled() see the new value.
    enabled_ = enabled;
    // On an object outside the active hierarchy just the flag changes, and no callback is sent
    // from here.
    if (!owner_->inHierarchyCache_)
        return;
    if (enabled)
        owner_->activateComponent(*this);
    else
        owner_->deactivateComponent(*this);
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "(unregistered)";
}

// True means the operation was found and run; an unregistered type or unknown name gives false.
bool Component::callOperation(std::string_view operation) {
    if (!type_)
        return false;
    const Operation* op = type_->operation(operation);
    if (!op)
        return false;
    (*op)(*this);
    return true;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    engine().invoke(*this, operation, delaySeconds);
}
void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    engine().invokeRepeating(*this, operation, delaySeconds, repeatSeconds);
}
void Component::cancelInvoke(std::string_view operation) {
    engine().cancelInvoke(*this, operation);
}
void Component::cancelInvoke() {
    engine().cancelInvoke(*this);
}
bool Component::isInvoking(std::string_view operation) const {
    return engine().isInvoking(*this, operation);
}
bool Component::isInvoking() const {
    return engine().isInvoking(*this);
}

void Component::startRoutine(Routine routine) {
    // The engine takes over the routine, and drops it with a warning if the object is inactive.
    engine().startRoutine(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    engine().stopRoutinesOf(*this);
}

} // namespace platform
