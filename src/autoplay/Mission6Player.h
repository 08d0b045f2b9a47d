#pragma once
// Mission 6, the night convoy: three enemy planes cover three tanks driving to the tunnel. The
// planes go first (the bonus: no tank down before the last plane), as long as the leading tank is
// far enough from the tunnel; then a plane waits over the road ahead of the column and drops a bomb
// as each tank drives under it.

#include "autoplay/Dogfight.h"
#include "autoplay/MissionPlayer.h"

#include <map>

namespace autoplay {

class Mission6Player : public MissionPlayer {
public:
    bool play(const Eyes& eyes, Hands& hands) override;
    Ammo needs() const override;

    // s a bomb let go from a plane at rest takes to reach a tank, and the time from the decision to
    // the bomb's release (the tap and the turn's first step)
    static constexpr float kFallSeconds = 3.2f;
    static constexpr float kReleaseSeconds = 0.4f;
    // What a plane resting at `plane` does about a tank at `tank` driving at `velocity` (m/s): drop
    // now, wait for it, or move to a point on the road ahead of it.
    enum class Bombing { Drop, Wait, Move };
    static Bombing bombing(const glm::vec3& plane, const glm::vec3& tank, const glm::vec3& velocity);
    // The point on the road ahead of the tank to wait over, for a flight of `metres`.
    static glm::vec3 ambush(const glm::vec3& tank, const glm::vec3& velocity, float metres);

protected:
    std::optional<Move> planMove(const Eyes& eyes) override;
    bool whileFlying(const Eyes& eyes, Hands& hands) override;
    bool inEnemyTurn(const Eyes& eyes, Hands& hands) override;

private:
    struct Track {
        double since = 0.0; // scene time of the first sample
        glm::vec3 from{0.0f};
        double at = 0.0;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f}; // from the samples a few seconds apart
        bool measured = false;    // velocity holds a measure
    };
    void watchTanks(const Eyes& eyes);
    std::vector<ObjectRef> tanks(const Eyes& eyes) const;
    std::optional<Move> againstTanks(const Eyes& eyes);

    Dogfight dogfight_;
    std::map<std::string, Track> tracks_;
};

} // namespace autoplay
