/*
 * Maps a score to a rank title in the given language. getRank asks rankRowIndex for a row number
 * and reads that row of rankLadder. The row comes from dividing the score, not from searching the
 * thresholds, so the ladder has to stay in ascending order, with one row for negative scores in
 * front and then one row per kRankStep. Nothing here changes state: the table is constant and
 * lives as long as the program.
 */
#include "progression/Ranks.h"

namespace progression {

// Row 0 is for scores below zero, and each row n after it starts at (n - 1) * 500: row 2 at 500,
// row 15 at 7000, row 80 at 39500. rankRowIndex relies on this spacing and does not read the first
// column, so changing a threshold alone does not move a promotion, and a row put in the middle
// shifts the titles after it by one step. New ranks fit at the end, together with kRankRowCount:
// more rows than that count do not compile, and fewer leave value-initialised rows at the top of
// the ladder.
const std::array<RankRow, kRankRowCount>& rankLadder() {
    // The titles are the game's text: the English column keeps its own word order in a few rows,
    // and "Сommander in Сhief" is written with the Cyrillic letter Es.
    static constexpr std::array<RankRow, kRankRowCount> ladder{{
        {kBelowZero, "Утративший доверие", "Lost trust"},
        {0, "Новобранец", "Rookie"},
        {500, "Младший рекрут", "Junior Recruit"},
        {1000, "Рекрут", "Recruit"},
        {1500, "Старший рекрут", "Senior Recruit"},
        {2000, "Рекрут 1 класса", "Recruit 1st grade"},
        {2500, "Солдат", "Soldier"},
        {3000, "Рядовой рекрут", "Private recruit"},
        {3500, "Рядовой 2 класса", "Private 2nd grade"},
        {4000, "Рядовой", "Private"},
        {4500, "Рядовой 1 класса", "Private 1st grade"},
        {5000, "Специалист", "Specialist"},
        {5500, "Старший специалист", "Senior specialist"},
        {6000, "Техник", "Technician"},
        {6500, "Специалист 1 класса", "Specialist 1st grade"},
        {7000, "Разведчик", "Scout"},
        {7500, "Младший капрал", "Lance Corporal"},
        {8000, "Капрал", "Corporal"},
        {8500, "Командир звена", "Wing Commander"},
        {9000, "Сержант 3 класса", "Sergeant 3rd grade"},
        {9500, "Сержант 2 класса", "Sergeant 2nd grade"},
        {10000, "Сержант", "Sergeant"},
        {10500, "Штаб-сержант", "Staff Sergeant"},
        {11000, "Сержант 1 класса", "Sergeant 1st grade"},
        {11500, "Комендор-сержант", "Gunnery Sergeant"},
        {12000, "Мастер-сержант", "Master Sergeant"},
        {12500, "Первый сержант", "First Sergeant"},
        {13000, "Команд-сержант", "Command Sergeant"},
        {13500, "Мастер-комендор-сержант", "Master gunnery sergeant"},
        {14000, "Сержант-майор", "Sergeant Major"},
        {14500, "Команд-сержант-майор", "Command Sergeant Major"},
        {15000, "Младший унтер-офицер", "Junior non-commissioned officer"},
        {15500, "Унтер-офицер", "Non-commissioned Officer"},
        {16000, "Старший унтер-офицер", "Senior non-commissioned Officer"},
        {16500, "Старший унтер-офицер 1 класс", "Senior non-commissioned Officer 1st grade"},
        {17000, "Мастер унтер-офицер", "Master non-commissioned Officer"},
        {17500, "Квартирмейстер", "Quartermaster"},
        {18000, "Младший офицер", "Junior Officer"},
        {18500, "Старший офицер", "Senior officer"},
        {19000, "Младший лейтенант", "Ensign"},
        {19500, "Второй лейтенант", "Second Lieutenant"},
        {20000, "Первый лейтенант", "First Lieutenant"},
        {20500, "Лейтенант", "Lieutenant"},
        {21000, "Старший лейтенант", "Senior Lieutenant"},
        {21500, "Капитан-лейтенант", "Captain Lieutenant"},
        {22000, "Капитан", "Captain"},
        {22500, "Капитан разведки", "Intelligence Captain"},
        {23000, "Капитан спецназа", "SWAT Captain"},
        {23500, "Майор", "Major"},
        {24000, "Подполковник", "Lieutenant Colonel"},
        {24500, "Полковник", "Colonel"},
        {25000, "Бригадный генерал", "Brigadier General"},
        {25500, "Генерал-лейтенант", "Lieutenant General"},
        {26000, "Генерал-майор", "Major General"},
        {26500, "Генерал-полковник", "Colonel General"},
        {27000, "Генерал", "General"},
        {27500, "Генерал армии", "Army General"},
        {28000, "Главнокомандующий", "Сommander in Сhief"},
        {28500, "Верховный главнокомандующий", "Supreme Commander"},
        {29000, "Маршал", "Marshal"},
        {29500, "Генералиссимус", "Generalissimo"},
        {30000, "Лейтенант отряда «Превосходнейшие»", "Lieutenant of the squad \"Most Excellent\""},
        {30500, "Старший лейтенант отряда «Превосходнейшие»",
         "Senior Lieutenant of the squad \"Most Excellent\""},
        {31000, "Капитан отряда «Превосходнейшие»", "Captain of the squad \"Most Excellent\""},
        {31500, "Майор отряда «Превосходнейшие»", "Major of the squad \"Most Excellent\""},
        {32000, "Подполковник отряда «Превосходнейшие»",
         "Detachment Lieutenant Colonel of the squad \"Most Excellent\""},
        {32500, "Полковник отряда «Превосходнейшие»", "Colonel of the squad \"Most Excellent\""},
        {33000, "Генерал-майор отряда «Превосходнейшие»",
         "Lieutenant General of the squad \"Most Excellent\""},
        {33500, "Генерал-лейтенант отряда «Превосходнейшие»",
         "Major General of the squad \"Most Excellent\""},
        {34000, "Генерал-полковник отряда «Превосходнейшие»",
         "Colonel General of the squad \"Most Excellent\""},
        {34500, "Маршал отряда «Превосходнейшие»", "Marshal of the squad \"Most Excellent\""},
        {35000, "Лейтенант отряда «Боги Вингшторма!»", "Lieutenant of the squad \"Gods of Wingstorm!\""},
        {35500, "Старший лейтенант отряда «Боги Вингшторма!»",
         "Senior Lieutenant of the squad \"Gods of Wingstorm!\""},
        {36000, "Капитан отряда «Боги Вингшторма!»", "Captain of the squad \"Gods of Wingstorm!\""},
        {36500, "Майор отряда «Боги Вингшторма!»", "Major of the squad \"Gods of Wingstorm!\""},
        {37000, "Подполковник отряда «Боги Вингшторма!»",
         "Lieutenant Colonel of the squad \"Gods of Wingstorm!\""},
        {37500, "Полковник отряда «Боги Вингшторма!»", "Colonel of the squad \"Gods of Wingstorm!\""},
        {38000, "Генерал-майор отряда «Боги Вингшторма!»",
         "Major General of the squad \"Gods of Wingstorm!\""},
        {38500, "Генерал-лейтенант отряда «Боги Вингшторма!»",
         "Lieutenant General of the squad \"Gods of Wingstorm!\""},
        {39000, "Генерал-полковник отряда «Боги Вингшторма!»",
         "Colonel General of the squad \"Gods of Wingstorm!\""},
        {39500, "Маршал отряда «Боги Вингшторма!»", "Marshal of the squad \"Gods of Wingstorm!\""},
    }};
    return ladder;
}

int rankRowIndex(int score) {
    // Needed because integer division rounds toward zero: -1 / 500 is 0, which would lead to row
    // 1, Rookie, and -1000 would lead to index -1, outside the table.
    if (score < 0)
        return 0;
    const int steps = score / kRankStep; // full 500s: row 1 holds 0..499
    // The + 1 skips the row for negative scores. 499 gives 0 steps and row 1, 500 gives row 2, and
    // 7250 gives 14 steps and row 15, Scout. 39500 gives 79 steps and row 80, the last one
    // written; higher scores are held at the last row, so the top title has no upper limit.
    return steps + 1 < kRankRowCount ? steps + 1 : kRankRowCount - 1;
}

// A language other than ENG gets the Russian title. The view refers to text in the static table,
// so it stays valid after the call.
std::string_view getRank(int score, battle::GameLanguage language) {
    // The cast cannot turn a negative number into a huge index, as rankRowIndex returns 0 to
    // kRankRowCount - 1 for every int.
    const RankRow& row = rankLadder()[static_cast<std::size_t>(rankRowIndex(score))];
    return language == battle::GameLanguage::ENG ? row.english : row.russian;
}

} // namespace progression
