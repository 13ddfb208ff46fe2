/*
 * Decodes one JSON message from the page and carries it out through the window port, the
 * downloader or the export command. The message first passes checks of size and shape; then the
 * download command goes to the downloader, while other names must be a known shell operation
 * permitted for the window label before they are dispatched by name. Refusals travel through the
 * same reply as results. A path either calls that reply or hands it on, so a new branch must
 * return as soon as it has done one of the two.
 */
#include "bridge/router.h"

#include <utility>

#include "commands/export_review.h"
#include "core/permissions.h"

namespace qurel::bridge {

namespace texts {
std::string not_allowed(std::string_view operation, std::string_view window_label) {
    return std::string(operation) + " not allowed on window \"" + std::string(window_label) + "\"";
}
std::string not_found(std::string_view command) { return "command " + std::string(command) + " not found"; }
std::string not_supported(std::string_view operation) {
    return std::string(operation) + " is not supported by this shell";
}
// For example: invalid args `url` for command `opener.open_url`: expected a string.
std::string invalid_argument(std::string_view command, std::string_view argument, std::string_view expected) {
    return "invalid args `" + std::string(argument) + "` for command `" + std::string(command) + "`: expected " +
           std::string(expected);
}
}  // namespace texts

// The pointer leads into args, so it holds only while that object lives unchanged.
const std::string* string_arg(const Json& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

namespace {

constexpr const char* kDownloadCommand = "download_remote_file";
constexpr const char* kCloseRequestedEvent = "window.close_requested";

using R = Result<Json>;

// Without an argument the result is JSON null, the answer of actions that have nothing to return.
R ok(Json value = nullptr) { return R::ok(std::move(value)); }

// The match is case-sensitive and something must follow the prefix: "tel:1" passes, while "tel:"
// alone and "TEL:1" are refused.
bool is_openable(const std::string& url) {
    for (std::string_view prefix : {"http://", "https://", "mailto:", "tel:"})
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

}  // namespace

// The port is kept by reference and must outlive the router, including dialogs still waiting for
// an answer.
Router::Router(WindowPort& port, AppInfo info, Downloader downloader)
    : port_(port), info_(std::move(info)), downloader_(std::move(downloader)) {}

void Router::handle(std::string_view window_label, std::string_view message, Reply reply) {
    // Tested before parsing, so an oversized message costs no parse; exactly 1,048,576 bytes still
    // pass.
    if (message.size() > kMaxMessageBytes) return reply(R::fail(texts::kMessageTooLarge));
    // The JSON reader takes a NUL for the end of the text and would run the call written before it;
    // JSON text never holds one (inside strings it is escaped).
    if (message.find('\0') != std::string_view::npos) return reply(R::fail(texts::kMalformedMessage));
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // catches.
    Json call = Json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (call.is_discarded() || !call.is_object()) return reply(R::fail(texts::kMalformedMessage));
    const auto cmd = call.find("cmd");
    if (cmd == call.end() || !cmd->is_string()) return reply(R::fail(texts::kMalformedMessage));
    Json args = Json::object();
    // Missing and null "args" both leave the empty object, so lookups further on just find
    // nothing; any other non-object is malformed.
    if (const auto it = call.find("args"); it != call.end() && !it->is_null()) {
        if (!it->is_object()) return reply(R::fail(texts::kMalformedMessage));
        // The move empties only the "args" value; cmd still points at its own entry in call.
        args = std::move(*it);
    }
    const std::string command = cmd->get<std::string>();

    if (command == kDownloadCommand) {
        const auto* url = string_arg(args, "url");
        if (!url) return reply(R::fail(texts::invalid_argument(kDownloadCommand, "url", "a string")));
        return downloader_(*url, std::move(reply));
    }
    // Existence is settled before permission, so an unknown name reads as "not found" whatever the
    // window, and "not allowed" implies that the operation exists.
    if (!permissions::is_shell_operation(command)) return reply(R::fail(texts::not_found(command)));
    if (!permissions::permits(window_label, command))
        return reply(R::fail(texts::not_allowed(command, window_label)));
    run_shell_operation(window_label, command, args, std::move(reply));
}

// Relies on handle having checked name and permission. The order of the tests matters: window
// actions with their own branch must stand before the general "window." test, which would
// otherwise send them to query_window and have them refused.
void Router::run_shell_operation(std::string_view window_label, const std::string& op, const Json& args,
                                 Reply reply) {
    if (op == "app.name") return reply(ok(info_.name));
    if (op == "app.version") return reply(ok(info_.version));
    if (op == "app.identifier") return reply(ok(info_.identifier));
    if (op == "app.shell_version") return reply(ok(port_.shell_version()));
    if (op == "app.supports_multiple_windows") return reply(ok(false));

    if (op == "event.listen") {
        const auto* event = string_arg(args, "event");
        if (!event) return reply(R::fail(texts::invalid_argument(op, "event", "a string")));
        // One event can be subscribed to; the refusal names both parts, as in "event.listen x is
        // not supported by this shell".
        if (*event != kCloseRequestedEvent) return reply(R::fail(texts::not_supported(op + " " + *event)));
        return reply(ok(port_.listen_close_requested()));
    }
    if (op == "event.unlisten") {
        const auto id = args.find("id");
        if (id == args.end() || !id->is_number_integer())
            return reply(R::fail(texts::invalid_argument(op, "id", "an integer")));
        return reply(ok(port_.unlisten_close_requested(id->get<int>())));
    }

    // The comma operator performs the window action first and answers afterwards, in a single void
    // return.
    if (op == "window.start_dragging") return port_.start_dragging(), reply(ok());
    if (op == "window.toggle_maximize") return port_.toggle_maximize(), reply(ok());
    if (op == "window.set_fullscreen") {
        const auto on = args.find("fullscreen");
        if (on == args.end() || !on->is_boolean())
            return reply(R::fail(texts::invalid_argument(op, "fullscreen", "a boolean")));
        port_.set_fullscreen(on->get<bool>());
        return reply(ok());
    }
    // The answer tells that the close was requested, not that the window has gone.
    if (op == "window.close") return port_.request_close(), reply(ok());
    if (op == "window.destroy") {
        // Answer first: once the window is gone there is no page left to answer.
        reply(ok());
        return port_.destroy();
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (op.rfind("window.", 0) == 0) return reply(query_window(op, window_label));

    if (op == "dialog.message" || op == "dialog.confirm") {
        const auto* text = string_arg(args, "message");
        if (!text) return reply(R::fail(texts::invalid_argument(op, "message", "a string")));
        const auto* given_title = string_arg(args, "title");
        // A missing title, or one that is not a string, falls back to the application's name.
        const std::string title = given_title ? *given_title : info_.name;
        if (op == "dialog.message")
            return port_.show_message(title, *text, [reply = std::move(reply)] { reply(ok()); });
        // The reply moves into the callback because the user answers later. The title and text
        // live only until handle returns, so a port that needs them longer must copy them.
        return port_.ask_confirm(title, *text, [reply = std::move(reply)](bool yes) { reply(ok(yes)); });
    }

    if (op == "export_review") return commands::export_review(port_, args, std::move(reply));

    if (op == "opener.open_url") {
        const auto* url = string_arg(args, "url");
        if (!url) return reply(R::fail(texts::invalid_argument(op, "url", "a string")));
        if (!is_openable(*url))
            return reply(R::fail(texts::invalid_argument(op, "url", "an http, https, mailto or tel address")));
        auto opened = port_.open_url(*url);
        if (!opened) return reply(R::fail(opened.error()));
        return reply(ok());
    }

    reply(R::fail(texts::not_supported(op)));
}

// Takes one snapshot of the window per query, so the two numbers of a size or position belong
// together.
Result<Json> Router::query_window(const std::string& op, std::string_view window_label) const {
    const WindowState s = port_.state();
    const auto size = [](int w, int h) { return Json{{"width", w}, {"height", h}}; };
    const auto position = [](int x, int y) { return Json{{"x", x}, {"y", y}}; };
    if (op == "window.title") return ok(s.title);
    if (op == "window.inner_size") return ok(size(s.inner_width, s.inner_height));
    if (op == "window.outer_size") return ok(size(s.outer_width, s.outer_height));
    if (op == "window.inner_position") return ok(position(s.inner_x, s.inner_y));
    if (op == "window.outer_position") return ok(position(s.outer_x, s.outer_y));
    if (op == "window.scale_factor") return ok(s.scale_factor);
    if (op == "window.theme") return ok(s.dark_theme ? "dark" : "light");
    if (op == "window.is_fullscreen") return ok(s.fullscreen);
    if (op == "window.is_maximized") return ok(s.maximized);
    if (op == "window.is_minimized") return ok(s.minimized);
    if (op == "window.is_focused") return ok(s.focused);
    if (op == "window.is_visible") return ok(s.visible);
    // Constants, since WindowState has no fields for these properties.
    if (op == "window.is_decorated" || op == "window.is_resizable" || op == "window.is_enabled" ||
        op == "window.is_closable" || op == "window.is_maximizable" || op == "window.is_minimizable")
        return ok(true);
    if (op == "window.is_always_on_top") return ok(false);
    if (op == "window.get_all_windows") return ok(Json::array({std::string(window_label)}));
    return R::fail(texts::not_supported(op));
}

}  // namespace qurel::bridge
