#pragma once
// Mission 7's barrels: the search of mission 2 over the enemy's side of the map.

#include "autoplay/Mission2Player.h"

namespace autoplay {

class Mission7Player : public Mission2Player {
public:
    Mission7Player();
};

} // namespace autoplay
