#pragma once
// Marks what the player has to destroy: a ring over each target that is on screen and, for one that
// is not, an arrow on the screen's edge pointing the way to it. The targets are the units the
// mission is won by. It only looks: the marks take no pointer and no game rule reads them.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {
class Camera;
}

namespace battle {

class Scene1Manager;

// The units the current mission is won by that are still standing (none once it is won).
std::vector<platform::Ref<platform::SceneObject>> missionTargets(Scene1Manager& m);

// Where a target's mark goes on a screen of the given size, in pixels with the origin bottom-left.
struct TargetMark {
    bool onScreen = false; // a ring at `position`; else an arrow at `position` pointing along `direction`
    glm::vec2 position{0.0f};
    glm::vec2 direction{0.0f, 1.0f}; // unit length, from the screen's centre towards the target
};
// `screenPoint` is the target as the camera projects it (x, y in pixels, z its depth: negative
// behind the camera). Arrows keep `margin` pixels from the edge.
TargetMark placeTargetMark(const glm::vec3& screenPoint, glm::vec2 screen, float margin);

class TargetMarkers : public platform::Component {
public:
    static constexpr const char* typeName = "TargetMarkers";
    static void reflect(platform::TypeBuilder<TargetMarkers>& t);

    // Inactive templates under this object, copied once per target. The arrow points up (+y).
    platform::Ref<platform::SceneObject> ringTemplate;
    platform::Ref<platform::SceneObject> arrowTemplate;
    float lift = 4.0f;        // m above the target's pivot, so the ring sits on the unit, not its wheels
    float edgeMargin = 70.0f; // reference pixels between an arrow's centre and the screen's edge

    platform::Ref<Scene1Manager> scm; // the director, found at start

    void start() override;
    // After the cameras have moved: the marks follow what is drawn.
    void lateUpdate() override;

    // The marks shown now (for tests): rings first, then arrows, one per target each.
    int ringsShown() const;
    int arrowsShown() const;

private:
    struct Marks {
        platform::Ref<platform::SceneObject> ring, arrow;
    };
    // Shown while the player plays a turn: the marks would only clutter cut-scenes and briefings.
    bool showingNow() const;
    Marks& marksFor(std::size_t index);
    void placeAt(platform::SceneObject& mark, glm::vec2 screenPixels);
    void hideFrom(std::size_t first);

    std::vector<Marks> marks_; // one pair per target, reused from frame to frame
};

} // namespace battle
