#pragma once
// The desktop's share dialogue: the text and the link go to the clipboard, ready to paste into a
// message; the result comes back at once on the main thread.

#include "services/ShareSheet.h"

namespace host {

class SdlShareSheet : public services::ShareSheet {
public:
    void share(const services::ShareRequest& request, services::ShareCallback done) override;
};

} // namespace host
