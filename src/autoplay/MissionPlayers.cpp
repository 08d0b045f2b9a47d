// The autoplayer's player for each mission. One line per mission: each mission's own player lives
// in its own file.

#include "autoplay/Mission10Player.h"
#include "autoplay/Mission1Player.h"
#include "autoplay/Mission2Player.h"
#include "autoplay/Mission3Player.h"
#include "autoplay/Mission4Player.h"
#include "autoplay/Mission5Player.h"
#include "autoplay/Mission6Player.h"
#include "autoplay/Mission7Player.h"
#include "autoplay/Mission8Player.h"
#include "autoplay/Mission9Player.h"
#include "autoplay/MissionPlayer.h"
#include "autoplay/TargetPlayer.h"

namespace autoplay {

// Turns a mission number into a newly built player, which the caller owns. Numbers 1 to 10 get the
// player of their own mission. Nothing is kept between calls, so a second call for the same
// mission starts with its turn count at zero and no move under way.
std::unique_ptr<MissionPlayer> makeMissionPlayer(int mission) {
    switch (mission) {
    case 1:
        return std::make_unique<Mission1Player>();
    case 2:
        return std::make_unique<Mission2Player>();
    case 3:
        return std::make_unique<Mission3Player>();
    case 4:
        return std::make_unique<Mission4Player>();
    case 5:
        return std::make_unique<Mission5Player>();
    case 6:
        return std::make_unique<Mission6Player>();
    case 7:
        return std::make_unique<Mission7Player>();
    case 8:
        return std::make_unique<Mission8Player>();
    case 9:
        return std::make_unique<Mission9Player>();
    case 10:
        return std::make_unique<Mission10Player>();
    default:
        // A number outside 1 to 10, such as 0 or 11, still gets a working player, not null.
        return std::make_unique<TargetPlayer>();
    }
}

} // namespace autoplay
