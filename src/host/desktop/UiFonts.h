#pragma once
// The UI's typeface (DejaVu Sans, bold for titles) at any pixel size, rendering UTF-8 text as white
// coverage that the shader tints. Lines break at a width and sit left, centred or right.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace host {

// One byte of coverage per pixel, rows from the top (as the font renders them).
struct UiCoverage {
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    std::vector<std::uint8_t> alpha; // width × height
};

enum class UiLineAlign { Left, Centre, Right };

class UiFonts {
public:
    UiFonts();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // Starts the font library and checks the regular face opens; false with `error` set.
    bool init(std::string& error);
    // wrapWidth: pixels to break lines at, 0 breaks only at '\n'. False (out left empty) for empty
    // text or a font that fails.
    bool render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, UiLineAlign align,
                UiCoverage& out);

private:
    struct CloseFont {
        void operator()(TTF_Font* f) const;
    };
    TTF_Font* font(int pixelSize, bool bold);

    bool started_ = false;                                                       // TTF_Init succeeded
    std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, CloseFont>> fonts_; // by (pixels, bold)
};

} // namespace host
