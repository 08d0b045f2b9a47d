/*
 * Keeps one process-wide share sheet, a scripted one until a host installs its own.
 */
#include "services/ShareSheet.h"

#include <spdlog/spdlog.h>

namespace services {

namespace {
std::unique_ptr<ShareSheet>& current() {
    static std::unique_ptr<ShareSheet> sheet = std::make_unique<ScriptedShareSheet>();
    return sheet;
}
} // namespace

std::string_view shareResultName(ShareResult result) {
    switch (result) {
    case ShareResult::Shared:
        return "Shared";
    case ShareResult::NotShared:
        return "NotShared";
    case ShareResult::Undetermined:
        return "Undetermined";
    }
    return "Undetermined";
}

// The request is recorded before done runs, so the callback already sees it through lastRequest().
void ScriptedShareSheet::share(const ShareRequest& request, ShareCallback done) {
    last_ = request;
    ++requests_;
    spdlog::info("SHARE: '{}' with link {}", request.subject, request.link);
    if (done)
        done(result_, target_);
}

ShareSheet& shareSheet() {
    return *current();
}

// The previous sheet is destroyed here, so references obtained earlier from shareSheet() must not
// be kept.
void setShareSheet(std::unique_ptr<ShareSheet> sheet) {
    current() = sheet ? std::move(sheet) : std::make_unique<ScriptedShareSheet>();
}

} // namespace services
