#include "host/desktop/SdlShareSheet.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace host {

void SdlShareSheet::share(const services::ShareRequest& request, services::ShareCallback done) {
    // The text already ends with a line break; the link follows it.
    const std::string text = request.text + request.link;
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (copied)
        spdlog::info("SHARE: '{}' copied to the clipboard", request.subject);
    else
        spdlog::error("SHARE: the clipboard refused the text: {}", SDL_GetError());
    if (done)
        done(copied ? services::ShareResult::Shared : services::ShareResult::NotShared,
             copied ? "clipboard" : "");
}

} // namespace host
