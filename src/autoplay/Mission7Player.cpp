#include "autoplay/Mission7Player.h"

namespace autoplay {

namespace {

// The enemy's side: east of the gorge's half-way line, as far as the view scrolls there.
constexpr GroundArea kEnemyTerritory{10.0f, 790.0f, -690.0f, 690.0f};

} // namespace

Mission7Player::Mission7Player() : Mission2Player(Search{7, "M7barrel", kEnemyTerritory}) {}

} // namespace autoplay
