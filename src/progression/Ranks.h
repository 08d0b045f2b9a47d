#pragma once
// The military rank ladder: the score alone picks the title, one step per 500 points, plus a title
// for a negative score. Each language has its own column of the same rows.

#include "battle/GameStatus.h"

#include <array>
#include <string_view>

namespace progression {

struct RankRow {
    int scoreFrom;            // lowest score of the row; the negative-score row uses kBelowZero
    std::string_view russian; // UTF-8
    std::string_view english; // UTF-8 (two titles use Cyrillic letters on purpose)
};

inline constexpr int kRankStep = 500;    // points per rank
inline constexpr int kBelowZero = -1;    // marks the row for any negative score
inline constexpr int kRankRowCount = 81; // the negative row plus 80 ranks

// Row 0 is for a negative score; row k (k >= 1) starts at (k - 1) * 500.
const std::array<RankRow, kRankRowCount>& rankLadder();

// The row a score falls in: 0 below zero, the last row from 39500 up.
int rankRowIndex(int score);

// The title for the score in that language.
std::string_view getRank(int score, battle::GameLanguage language);

} // namespace progression
