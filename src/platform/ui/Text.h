#pragma once
// A UTF-8 label in its UiRect. It lets the pointer through by default, so text on a button does not
// take the button's presses.

#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
bool parseEnum(std::string_view name, TextAlignment& out);

class Text : public Graphic {
public:
    static constexpr const char* typeName = "Text";
    static void reflect(TypeBuilder<Text>& t) {
        reflectGraphic(t);
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("wrap", &Text::wrap);
    }

    Text() {
        color = {0.196f, 0.196f, 0.196f, 1.0f};
        raycastTarget = false;
    }

    std::string text;                                   // UTF-8
    int fontSize = 14;                                  // reference pixels
    TextAlignment alignment = TextAlignment::UpperLeft; // where the lines sit in the rect
    bool wrap = true;                                   // break lines at the rect's width
};

} // namespace platform
