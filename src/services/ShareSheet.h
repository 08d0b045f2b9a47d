#pragma once
// The platform's share dialogue: a subject, a text and a link go out, one result comes back on the
// main thread. The desktop host installs a clipboard implementation; with nothing installed (the
// headless host, tests) ScriptedShareSheet answers with a set result.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace services {

enum class ShareResult { Shared, NotShared, Undetermined };
std::string_view shareResultName(ShareResult result); // "Shared", "NotShared", "Undetermined"

struct ShareRequest {
    std::string subject;
    std::string text;
    std::string link;
};

// result, and the app the player picked (empty when none).
using ShareCallback = std::function<void(ShareResult result, const std::string& shareTarget)>;

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareRequest& request, ShareCallback done) = 0;
};

// Answers every request at once with the result it was given (default: shared, to "headless").
class ScriptedShareSheet : public ShareSheet {
public:
    explicit ScriptedShareSheet(ShareResult result = ShareResult::Shared, std::string target = "headless")
        : result_(result), target_(std::move(target)) {}
    void share(const ShareRequest& request, ShareCallback done) override;
    const ShareRequest& lastRequest() const { return last_; }
    int requests() const { return requests_; }

private:
    ShareResult result_;
    std::string target_;
    ShareRequest last_; // for tests: what was shared last
    int requests_ = 0;  // share dialogues opened
};

ShareSheet& shareSheet();
// nullptr: back to a ScriptedShareSheet that reports success.
void setShareSheet(std::unique_ptr<ShareSheet> sheet);

} // namespace services
