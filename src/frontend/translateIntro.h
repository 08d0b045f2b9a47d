#pragma once
// The main menu's texts in English. The scene authors every label in Russian; on an English device
// this overwrites them when the menu starts, on a Russian one it writes nothing.

#include "frontend/GameLanguage.h"
#include "frontend/LabelTexts.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

#include <vector>

namespace frontend {

class translateIntro : public platform::Component {
public:
    static constexpr const char* typeName = "translateIntro";
    static void reflect(platform::TypeBuilder<translateIntro>&) {}

    GameLanguage gameLanguage = GameLanguage::RUS; // set when it starts

    // Every label the menu translates, with its English text (the rank label is not in it: it shows
    // the stored title as stored).
    static const std::vector<LabelEntry>& englishTexts();

    void start() override;
};

} // namespace frontend
