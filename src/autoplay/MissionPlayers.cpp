// The autoplayer's player for each mission. One line per mission: each mission's own player lives
// in its own file.

#include "autoplay/MissionPlayer.h"
#include "autoplay/TargetPlayer.h"

namespace autoplay {

std::unique_ptr<MissionPlayer> makeMissionPlayer(int mission) {
    switch (mission) {
    default:
        return std::make_unique<TargetPlayer>();
    }
}

} // namespace autoplay
