#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/window_port.h"
#include "core/result.h"

namespace qurel::bridge {

using Json = nlohmann::json;
// Answers one call; may be invoked from any thread, exactly once.
using Reply = std::function<void(Result<Json>)>;
// Runs the host's own download command off the main thread and answers through the reply.
using Downloader = std::function<void(std::string url, Reply reply)>;

inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

struct AppInfo {
    std::string name;
    std::string version;
    std::string identifier;
};

namespace texts {
std::string not_allowed(std::string_view operation, std::string_view window_label);
std::string not_found(std::string_view command);
std::string not_supported(std::string_view operation);
std::string invalid_argument(std::string_view command, std::string_view argument, std::string_view expected);
inline constexpr const char* kMalformedMessage = "invalid bridge message";
inline constexpr const char* kMessageTooLarge = "bridge message too large";
}  // namespace texts

// A call's argument when it is a string, else null.
const std::string* string_arg(const Json& args, const char* key);

// Turns one message from the page into exactly one answer: a result or a refusal text.
class Router {
public:
    Router(WindowPort& port, AppInfo info, Downloader downloader);

    // message: the JSON text {"cmd": string, "args": object?, "options": any?} sent by the page's bridge.
    void handle(std::string_view window_label, std::string_view message, Reply reply);

private:
    void run_shell_operation(std::string_view window_label, const std::string& operation, const Json& args,
                             Reply reply);
    Result<Json> query_window(const std::string& operation, std::string_view window_label) const;

    WindowPort& port_;
    AppInfo info_;
    Downloader downloader_;
};

}  // namespace qurel::bridge
