#pragma once

#include <string>

#include "bridge/router.h"

namespace qurel::bridge {

// Runs download_remote_file on the shared worker pool (created on first use) and answers with the
// bytes as one Base64 text, or refuses with the command's message.
void run_download_on_pool(std::string url, Reply reply);

}  // namespace qurel::bridge
