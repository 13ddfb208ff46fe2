#include "app/launch.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "core/context.h"
#include "core/identity.h"
#include "shell/shell.h"

namespace qurel {
namespace {

[[noreturn]] void leave(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    // Skip static destructors: a download still running on the worker pool must not hold up the exit.
    std::quick_exit(status);
}

[[noreturn]] void fail_start(const std::string& error) {
    std::cerr << identity::kStartFailurePrefix << error << std::endl;
    leave(identity::kStartFailureStatus);
}

}  // namespace

void launch(int argc, char** argv, bridge::Downloader downloader) {
    pthread_setname_np(pthread_self(), "main");

    LaunchSettings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << identity::kPackageName << ' ' << identity::kVersion << '\n';
            leave(0);
        }
        // WebDriver (WebKitWebDriver) starts the browser it controls with --automation.
        if (std::strcmp(argv[i], "--automation") == 0) settings.automation = true;
    }
    if (const char* url = std::getenv("QUREL_SERVICE_BASE_URL")) settings.service_base_url = url;
    // WebDriver cannot answer a native file chooser; tests name the folder it answers with instead.
    // Read only under automation, so a normal start always asks the user.
    if (const char* folder = std::getenv("QUREL_AUTOMATION_SAVE_DIR"); settings.automation && folder && *folder)
        settings.automation_save_folder = folder;

    auto context = build_context_on_thread(settings);
    if (!context) fail_start(context.error());

    auto status = shell::run_application(context.value(), std::move(downloader));
    if (!status) fail_start(status.error());
    leave(status.value());
}

}  // namespace qurel
