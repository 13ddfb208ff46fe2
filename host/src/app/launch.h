#pragma once

#include "bridge/router.h"

namespace qurel {

// Reads the command line and the environment, builds the context and runs the application with the
// given downloader; never returns: the process ends with the application's status.
[[noreturn]] void launch(int argc, char** argv, bridge::Downloader downloader);

}  // namespace qurel
