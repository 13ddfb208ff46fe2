#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/context.h"
#include "core/identity.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void leave(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    // Skip static destructors: a download still running on the worker pool must not hold up the exit.
    std::quick_exit(status);
}

[[noreturn]] void fail_start(const std::string& error) {
    std::cerr << qurel::identity::kStartFailurePrefix << error << std::endl;
    leave(qurel::identity::kStartFailureStatus);
}

}  // namespace

int main(int argc, char** argv) {
    pthread_setname_np(pthread_self(), "main");

    qurel::LaunchSettings settings;
    // WebDriver (WebKitWebDriver) starts the browser it controls with --automation.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--automation") == 0) settings.automation = true;
    if (const char* url = std::getenv("QUREL_SERVICE_BASE_URL")) settings.service_base_url = url;

    auto context = qurel::build_context_on_thread(settings);
    if (!context) fail_start(context.error());

    auto status = qurel::shell::run_application(context.value());
    if (!status) fail_start(status.error());
    leave(status.value());
}
