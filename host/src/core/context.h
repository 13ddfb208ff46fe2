#pragma once

#include <optional>
#include <string>

#include "core/embedded_files.h"
#include "core/result.h"

namespace qurel {

struct WindowConfig {
    std::string label = "main";
    std::string title;
    std::string entry_path = "/index.html";
    int width = 1200;
    int height = 760;
    int min_width = 900;
    int min_height = 560;
    // Where the close, minimise and zoom buttons sit over the page.
    int buttons_x = 16;
    int buttons_y = 20;
};

// Everything the shell needs to open the application, fixed before the window exists.
struct AppContext {
    std::string product_name;
    std::string version;
    std::string identifier;
    WindowConfig window;
    const embedded::Table* files = nullptr;
    std::optional<std::string> service_base_url;
    bool automation = false;
    // Only under automation: the folder the save dialog answers with instead of showing itself.
    std::optional<std::string> automation_save_folder;
};

struct LaunchSettings {
    std::optional<std::string> service_base_url;  // QUREL_SERVICE_BASE_URL as found in the environment
    bool automation = false;
    std::optional<std::string> automation_save_folder;  // QUREL_AUTOMATION_SAVE_DIR, read with --automation only
};

Result<AppContext> build_context(const LaunchSettings& settings);

// Builds the context on a short-lived thread with an 8 MiB stack; the caller waits for it.
Result<AppContext> build_context_on_thread(const LaunchSettings& settings);

}  // namespace qurel
