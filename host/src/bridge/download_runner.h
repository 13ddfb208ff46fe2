#pragma once

#include <functional>
#include <string>

#include "bridge/router.h"

namespace qurel::bridge {

// Turns the downloaded bytes into the command's result.
using BodyForm = std::function<Json(std::string bytes)>;

// The form the page's glue reads: the bytes as one Base64 text.
Json base64_body(std::string bytes);

// Runs download_remote_file on the shared worker pool (created on first use) and answers with the
// body in the given form, or refuses with the command's message.
void run_download_on_pool_as(std::string url, Reply reply, BodyForm form);

// The application's downloader: Base64 bodies.
void run_download_on_pool(std::string url, Reply reply);

}  // namespace qurel::bridge
