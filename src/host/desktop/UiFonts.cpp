/*
 * Opens faces on demand, keeps each one per clamped size and weight, and turns UTF-8 text into an
 * alpha-only bitmap. init comes first, since opening a face needs the library running; render then
 * gets its face through font and copies the alpha of the rendered surface. Faces stay open until
 * the destructor closes them.
 */
#include "host/desktop/UiFonts.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <spdlog/spdlog.h>

namespace host {

namespace {

// From the fonts-dejavu-core package; Cyrillic included.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinPixels = 4, kMaxPixels = 400; // sizes outside are clamped: unreadable or absurd

} // namespace

void UiFonts::CloseFont::operator()(TTF_Font* f) const {
    TTF_CloseFont(f);
}

UiFonts::UiFonts() = default;

// The faces must close before TTF_Quit. Left to member destruction they would close after it, when
// the library is already shut down.
UiFonts::~UiFonts() {
    fonts_.clear();
    if (started_)
        TTF_Quit();
}

bool UiFonts::init(std::string& error) {
    if (!started_) {
        if (TTF_Init() != 0) {
            error = std::string("UI: font library failed: ") + TTF_GetError();
            return false;
        }
        started_ = true;
    }
    // Opening one regular face here proves that the file is usable; the face stays in the cache.
    // On failure started_ remains true, so the destructor still shuts the library down.
    if (!font(32, false)) {
        error = std::string("UI: cannot open ") + kRegularFont + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* UiFonts::font(int pixelSize, bool bold) {
    // Clamping before the lookup lets sizes 400 and 1000 share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    auto it = fonts_.find({pixelSize, bold});
    if (it != fonts_.end())
        return it->second.get();
    TTF_Font* f = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize);
    // The second call passes false, so it cannot recurse again, and the face is stored under the
    // regular key.
    if (!f && bold) // no bold face installed: titles stay regular
        return font(pixelSize, false);
    if (!f)
        return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return fonts_.emplace(std::make_pair(pixelSize, bold), std::unique_ptr<TTF_Font, CloseFont>(f))
        .first->second.get();
}

bool UiFonts::render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, UiLineAlign align,
                     UiCoverage& out) {
    out = {};
    if (utf8.empty())
        return false;
    TTF_Font* f = font(pixelSize, bold);
    if (!f)
        return false;
    // Lines break between words only: a word wider than the rect sticks out rather than splitting.
    if (wrapWidth > 0) {
        // Measures each word and widens the limit to the widest: with a limit of 50 and a word of
        // 80 pixels, lines wrap at 80.
        std::size_t begin = 0;
        while (begin < utf8.size()) {
            const std::size_t end = std::min(utf8.find_first_of(" \n", begin), utf8.size());
            int w = 0, h = 0;
            if (end > begin && TTF_SizeUTF8(f, utf8.substr(begin, end - begin).c_str(), &w, &h) == 0)
                wrapWidth = std::max(wrapWidth, w);
            begin = end + 1;
        }
    }
    // Alignment is state of the cached face, so it is set on every call.
    TTF_SetFontWrappedAlign(f, align == UiLineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == UiLineAlign::Centre ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered)
        return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return false;
    SDL_LockSurface(rgba);
    out.width = rgba->w;
    out.height = rgba->h;
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond width * 4 bytes. RGBA32
        // fixes the byte order, so byte 3 is alpha.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace host
