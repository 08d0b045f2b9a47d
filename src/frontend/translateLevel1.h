#pragma once
// The battle scene's fixed labels in English. The scene is authored in Russian; on a device that is
// not Russian or Belarusian this component writes the English text of every label in its table when
// it starts, and on a Russian one it writes nothing. Texts the battle composes at run time
// (objectives, ranks, the bonus conditions) are the director's and are not in the table; three
// labels hold a text of the table until the director replaces it, always after this start: the rank
// prompt's message, the new title, and the no-money question after a share.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <span>
#include <string_view>

namespace frontend {

struct LabelText {
    std::string_view label;   // the name of the label's object in the scene, unique there
    std::string_view english; // its text on an English screen
};

class translateLevel1 : public platform::Component {
public:
    static constexpr const char* typeName = "translateLevel1";
    static void reflect(platform::TypeBuilder<translateLevel1>&) {}

    enum class GameLanguage : int { RUS = 0, ENG = 1 };

    // Every label of the battle scene this component writes, with its English text.
    static std::span<const LabelText> englishTexts();

    void start() override;

    GameLanguage gameLanguage = GameLanguage::RUS; // chosen when the component starts
};

} // namespace frontend
