#pragma once

#include "bridge/router.h"
#include "core/context.h"
#include "core/result.h"

namespace qurel::shell {

// Opens the main window from the context and runs the event loop until the application ends.
// The bridge's download_remote_file runs through the downloader.
// The result is the loop's exit status, or the reason the application could not be built.
Result<int> run_application(const AppContext& context, bridge::Downloader downloader);

}  // namespace qurel::shell
