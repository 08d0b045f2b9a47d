/*
 * Checks how a score becomes a rank title in two languages. The first row of the ladder catches
 * every score below zero; each later row starts 500 points after the one before, and the last has
 * no upper end. One test pins chosen scores to literal titles, the other walks the ladder and
 * compares getRank with the rows themselves, so a wrong title in the table shows only in the
 * first.
 */
#include "progression/Ranks.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

using battle::GameLanguage;
using progression::getRank;

// The extreme int values check that no arithmetic on the score overflows into a wrong row.
TEST(RanksTest, BoundariesPickTheirTitleInBothLanguages) {
    struct Case {
        int score;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {INT_MIN, "Утративший доверие", "Lost trust"},
        {-1, "Утративший доверие", "Lost trust"},
        {0, "Новобранец", "Rookie"},
        {499, "Новобранец", "Rookie"},
        {500, "Младший рекрут", "Junior Recruit"},
        // The rows where the two columns do not say the same thing.
        {28000, "Главнокомандующий", "\xD0\xA1ommander in \xD0\xA1hief"},
        {32000, "Подполковник отряда «Превосходнейшие»",
         "Detachment Lieutenant Colonel of the squad \"Most Excellent\""},
        {33499, "Генерал-майор отряда «Превосходнейшие»",
         "Lieutenant General of the squad \"Most Excellent\""},
        {33500, "Генерал-лейтенант отряда «Превосходнейшие»",
         "Major General of the squad \"Most Excellent\""},
        {39499, "Генерал-полковник отряда «Боги Вингшторма!»",
         "Colonel General of the squad \"Gods of Wingstorm!\""},
        {39500, "Маршал отряда «Боги Вингшторма!»", "Marshal of the squad \"Gods of Wingstorm!\""},
        {1000000, "Маршал отряда «Боги Вингшторма!»", "Marshal of the squad \"Gods of Wingstorm!\""},
        {INT_MAX, "Маршал отряда «Боги Вингшторма!»", "Marshal of the squad \"Gods of Wingstorm!\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(getRank(c.score, GameLanguage::RUS), c.russian);
        EXPECT_EQ(getRank(c.score, GameLanguage::ENG), c.english);
    }
}

TEST(RanksTest, EveryRowStartsAtItsThresholdAndEndsJustBeforeTheNext) {
    const auto& ladder = progression::rankLadder();
    std::set<std::string> russian, english;
    // Row 0 has no regular threshold, so the walk starts at 1; its title is still checked through
    // the score of -1. Row 80, for example, starts at 79 * 500 = 39500.
    for (std::size_t k = 1; k < ladder.size(); ++k) {
        const progression::RankRow& row = ladder[k];
        SCOPED_TRACE(row.scoreFrom);
        EXPECT_EQ(row.scoreFrom, static_cast<int>(k - 1) * 500);
        EXPECT_EQ(getRank(row.scoreFrom, GameLanguage::ENG), row.english);
        EXPECT_EQ(getRank(row.scoreFrom + 499, GameLanguage::RUS), row.russian);
        EXPECT_EQ(getRank(row.scoreFrom - 1, GameLanguage::ENG), ladder[k - 1].english);
        russian.insert(std::string(row.russian));
        english.insert(std::string(row.english));
    }
    // A repeated title would make a promotion invisible to the text comparison of the rank check.
    EXPECT_EQ(russian.size(), ladder.size() - 1);
    // One less than the ladder's size, because row 0 is never added to the sets.
    EXPECT_EQ(english.size(), ladder.size() - 1);
}
