#pragma once
// A picture (or a plain coloured rect when it has none) filling its UiRect; fillAmount cuts it for
// bars and radial timers.

#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
bool parseEnum(std::string_view name, FillMethod& out);

class Image : public Graphic {
public:
    static constexpr const char* typeName = "Image";
    static void reflect(TypeBuilder<Image>& t) {
        reflectGraphic(t);
        t.field("picture", &Image::picture)
            .field("fillMethod", &Image::fillMethod)
            .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    }

    std::string picture;                      // picture id the host draws; empty: a plain rect of the colour
    FillMethod fillMethod = FillMethod::None; // None shows the whole picture whatever fillAmount says

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount); // clamped to 0..1

private:
    float fillAmount_ = 1.0f; // share shown: from the left, the bottom, or clockwise from the top
};

} // namespace platform
