#pragma once
// What the autoplayer knows: what a person at the screen sees or has been told. The scene and the
// battle's state stand for the screen on show; positions are those of units the person can see or
// look at; counts are those the screen shows. Nothing here writes to the game.

#include "platform/Object.h"
#include "platform/SceneObject.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class SceneObject;
} // namespace platform

namespace battle {
class Scene1Manager;
}

namespace autoplay {

using ObjectRef = platform::Ref<platform::SceneObject>;

class Eyes {
public:
    explicit Eyes(platform::Engine& engine) : engine_(engine) {}

    platform::Engine& engine() const { return engine_; }
    const std::string& scene() const;
    // The battle's state by name; "" outside the battle.
    std::string state() const;
    // Game seconds since the scene started.
    double sceneTime() const;
    // The mission being played, as the level menu and the briefing say (0 outside the battle).
    int mission() const;
    // A whole-number value the game keeps for the player (money, ammunition, ranks: all on screen).
    int stored(std::string_view key, int fallback = 0) const;

    // The active object of that name; empty when there is none or it is hidden.
    ObjectRef find(std::string_view name) const;
    std::optional<glm::vec3> position(std::string_view name) const;
    // A control (by object name) or the button bound to an operation is on screen.
    bool shown(std::string_view control) const;
    bool buttonShown(std::string_view operation) const;
    // The text a label on screen shows ("" when it is hidden or not a label).
    std::string label(std::string_view name) const;
    // The active objects with that tag (what is in the air or on the road of one kind).
    std::vector<ObjectRef> tagged(std::string_view tag) const;

    // The battle's director, to read what the screen shows (the planes in play, the counts).
    const battle::Scene1Manager* director() const;
    std::vector<ObjectRef> playerPlanes() const;
    std::vector<ObjectRef> enemyPlanes() const;
    // What the battle marks on screen as still to be destroyed (rings and edge arrows).
    std::vector<ObjectRef> targets() const;

    // The view through the main camera. Pixels count from the bottom-left corner.
    glm::vec2 screenSize() const;
    glm::vec3 viewPosition() const;
    // Where a world point shows: pixels and its depth in front of the view; nothing behind it.
    std::optional<glm::vec3> onScreen(const glm::vec3& world) const;
    // The ground (at that height) under a pixel; nothing where the view looks past the ground.
    std::optional<glm::vec3> groundUnder(glm::vec2 pixel, float height = 0.0f) const;
    // A control covers that pixel.
    bool underControl(glm::vec2 pixel) const;
    // The camera the view is through, by object name; "" while the view moves from one to another.
    std::string liveCamera() const;
    // What a person makes out on screen: active objects whose name contains `namePart`, on screen
    // and not under a control, at least `minPixels` across, with nothing in front of them.
    std::vector<ObjectRef> seen(std::string_view namePart, float minPixels) const;

private:
    platform::Engine& engine_;
};

// Compass heading of an object in degrees: 0 along +z, 90 along +x (the way a positive turn goes).
float headingOf(const platform::SceneObject& object);
// The heading from one point to another, on the ground plane.
float bearing(const glm::vec3& from, const glm::vec3& to);
// An angle brought into -180..180.
float wrapDegrees(float degrees);
float groundDistance(const glm::vec3& a, const glm::vec3& b);

} // namespace autoplay
