#pragma once
// One ammunition row of the battle screen: when the player has none of its weapon left, the count
// turns red and a shop cart appears beside it (the row itself opens the shop), so an empty count
// says where more comes from. The director writes the count's number; this only looks.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <string>

namespace platform {
class Text;
}

namespace battle {

class Scene1Manager;

class AmmoCounter : public platform::Component {
public:
    static constexpr const char* typeName = "AmmoCounter";
    static void reflect(platform::TypeBuilder<AmmoCounter>& t);

    std::string weapon;                            // "bullets", "bombs" or "tesla"
    platform::Ref<platform::Text> count;           // the number the director writes
    platform::Ref<platform::SceneObject> shopHint; // shown while the count is zero
    glm::vec4 color{1.0f};                         // the count's colour while there is some
    glm::vec4 emptyColor{1.0f, 0.35f, 0.3f, 1.0f};

    platform::Ref<Scene1Manager> scm; // the director, found at start

    void start() override;
    void lateUpdate() override;

    // What the director holds of this row's weapon; -1 for an unknown weapon or no director.
    int held() const;

private:
    bool warned_ = false;
};

} // namespace battle
