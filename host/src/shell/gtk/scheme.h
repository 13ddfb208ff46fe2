#pragma once

#include <string>

#include "core/embedded_files.h"
#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

// Serves the embedded files at qurel://localhost/<path>; everything else answers 404. Every answer
// carries the page policy `policy` and refuses content sniffing.
// The scheme counts as secure (camera, microphone) and may make CORS requests to the local service.
void register_app_scheme(WebKitWebContext* context, const embedded::Table& files, std::string policy);

}  // namespace qurel::shell::gtk
