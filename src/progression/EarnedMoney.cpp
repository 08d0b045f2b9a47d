/*
 * Picks the share and advert texts by language: English for ENG, Russian for every other value.
 * The returned views point at string literals, so they stay valid for the whole run.
 */
#include "progression/EarnedMoney.h"

namespace progression {

ShareTexts shareTexts(battle::GameLanguage language) {
    if (language == battle::GameLanguage::ENG)
        return {"Sharing cool game", "Hi! Check new cool game I am playing now!\n"};
    return {"Поделиться ссылкой на игру", "Привет! Зацени новую крутую игру, в которую я сейчас играю!\n"};
}

std::string_view onlyAdvertQuestion(battle::GameLanguage language) {
    return language == battle::GameLanguage::ENG ? "Do you want to earn money by watching ads?"
                                                 : "Хотите заработать финансы, посмотрев рекламу?";
}

} // namespace progression
