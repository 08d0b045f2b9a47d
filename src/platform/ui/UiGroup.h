#pragma once
// Hides a UI subtree from view and from the pointer while leaving it active: its components keep
// running and the game still sees it open. For a panel that has to wait behind another one.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace platform {

class UiGroup : public Component {
public:
    static constexpr const char* typeName = "UiGroup";
    static void reflect(TypeBuilder<UiGroup>& t) { t.field("shown", &UiGroup::shown); }

    bool shown = true; // false: neither drawn nor hit, itself and everything below it
};

// False for an object whose own enabled UiGroup hides it.
bool uiGroupShows(const SceneObject& object);

} // namespace platform
