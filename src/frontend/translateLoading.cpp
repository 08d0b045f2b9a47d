/*
 * On start, stores the device language and, when it is ENG, overwrites the textLoading label with
 * its English text.
 */
#include "frontend/translateLoading.h"

#include "frontend/LabelTexts.h"

#include <array>

namespace frontend {

void translateLoading::start() {
    gameLanguage = deviceLanguage(engine());
    if (gameLanguage != GameLanguage::ENG)
        return;
    static const std::array<LabelEntry, 1> kEnglish{{{"textLoading", "Loading..."}}};
    writeLabels(scene(), kEnglish, typeName);
}

} // namespace frontend
