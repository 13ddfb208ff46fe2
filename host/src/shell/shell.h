#pragma once

#include "core/context.h"
#include "core/result.h"

namespace qurel::shell {

// Opens the main window from the context and runs the event loop until the application ends.
// The result is the loop's exit status, or the reason the application could not be built.
Result<int> run_application(const AppContext& context);

}  // namespace qurel::shell
