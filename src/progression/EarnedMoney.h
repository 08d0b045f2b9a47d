#pragma once
// Money earned without fighting: a rewarded advert watched to the end or a share of the game's
// store page pays the same amount; the share's texts follow the game's language.

#include "battle/GameStatus.h"

#include <string_view>

namespace progression {

inline constexpr int kRewardedAdMoney = 50;        // paid by the reward panel's button
inline constexpr int kSharedLinkMoney = 50;        // paid by the same panel for the visit's first share
inline constexpr float kRestartAfterReward = 2.0f; // game seconds from that button to the reload
inline constexpr float kBarrelHintSeconds = 3.0f;  // the hint camera shows a barrel this long

struct ShareTexts {
    std::string_view subject;
    std::string_view text; // ends with a line break; the link follows it
};
ShareTexts shareTexts(battle::GameLanguage language);

// The question above the advert and share buttons once the game has been shared.
std::string_view onlyAdvertQuestion(battle::GameLanguage language);

} // namespace progression
