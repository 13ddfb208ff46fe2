/*
 * Assembles the application's start-up data from fixed identity values, the embedded interface and
 * the launch settings, and stops at the first thing that is unusable. The threaded variant runs
 * the same builder on a thread of its own and hands its result back through a job record on the
 * caller's stack.
 */
#include "core/context.h"

#include <pthread.h>

#include <cstring>
#include <memory>

#include "core/identity.h"
#include "core/service_url.h"

namespace qurel {

Result<AppContext> build_context(const LaunchSettings& settings) {
    AppContext context;
    context.product_name = identity::kProductName;
    context.version = identity::kVersion;
    context.identifier = identity::kBundleIdentifier;
    context.window.title = identity::kProductName;
    context.files = &embedded::interface_table();
    // Checked here so that a missing entry page fails the start, before a window exists.
    if (!embedded::lookup(*context.files, context.window.entry_path))
        return Result<AppContext>::fail("the embedded interface has no " + context.window.entry_path);
    context.automation = settings.automation;
    // A folder given without automation is ignored.
    if (settings.automation) context.automation_save_folder = settings.automation_save_folder;
    // An absent setting stays absent, but one that is set to an empty string is validated and
    // fails the build.
    if (settings.service_base_url) {
        auto url = validate_service_base_url(*settings.service_base_url);
        if (!url) return Result<AppContext>::fail(url.error());
        context.service_base_url = std::move(url).value();
    }
    return Result<AppContext>::ok(std::move(context));
}

namespace {

struct ThreadJob {
    // Borrowed from the caller, which outlives the thread because it joins before returning.
    const LaunchSettings* settings;
    // Empty until the thread fills it; the optional is needed because a Result cannot be
    // default-constructed.
    std::optional<Result<AppContext>> result;
};

void* run_job(void* raw) {
    auto* job = static_cast<ThreadJob*>(raw);
    job->result.emplace(build_context(*job->settings));
    return nullptr;
}

struct ThreadAttr {
    pthread_attr_t attr;
    ThreadAttr() { pthread_attr_init(&attr); }
    ~ThreadAttr() { pthread_attr_destroy(&attr); }
    ThreadAttr(const ThreadAttr&) = delete;
    ThreadAttr& operator=(const ThreadAttr&) = delete;
};

}  // namespace

Result<AppContext> build_context_on_thread(const LaunchSettings& settings) {
    constexpr std::size_t kStackSize = 8 * 1024 * 1024;
    ThreadAttr attr;
    if (int rc = pthread_attr_setstacksize(&attr.attr, kStackSize); rc != 0)
        return Result<AppContext>::fail(std::string("cannot size the context thread's stack: ") + std::strerror(rc));
    ThreadJob job{&settings, std::nullopt};
    pthread_t thread;
    if (int rc = pthread_create(&thread, &attr.attr, run_job, &job); rc != 0)
        return Result<AppContext>::fail(std::string("cannot create the context thread: ") + std::strerror(rc));
    // `job` lives in this frame, so the join must come before the result is read or the function
    // returns.
    pthread_join(thread, nullptr);
    return std::move(*job.result);
}

}  // namespace qurel
