#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/embedded_files.h"
#include "core/result.h"
#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

inline constexpr std::string_view kAppScheme = "qurel";
inline constexpr std::string_view kAppOrigin = "qurel://localhost";

// True for addresses of the app's own origin: qurel://localhost/...
bool is_app_uri(std::string_view uri);

enum class Storage { Persistent, Ephemeral };

// The application's own directory below the user's data directory.
std::string app_data_directory();

// A web context serving the embedded files through qurel://localhost under the page policy `policy`,
// with its storage in the application's own directories (or in memory only), optionally open to
// WebDriver control.
Result<GObjectPtr<WebKitWebContext>> create_web_context(Storage storage, bool automation, const embedded::Table& files,
                                                        std::string policy);

// The page scripts every app page gets at document start: the bridge (holding `bridge_key`), the drag
// strips, the link opener, and the service base URL when one is configured.
GObjectPtr<WebKitUserContentManager> create_content_manager(const std::optional<std::string>& service_base_url,
                                                            const std::string& bridge_key);

// A new (floating) web view with the application's settings.
GtkWidget* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation);

}  // namespace qurel::shell::gtk
