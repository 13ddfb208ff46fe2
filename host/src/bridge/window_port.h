#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/export_file.h"
#include "core/result.h"

namespace qurel::bridge {

struct WindowState {
    std::string title;
    int inner_x = 0, inner_y = 0, inner_width = 0, inner_height = 0;
    int outer_x = 0, outer_y = 0, outer_width = 0, outer_height = 0;
    double scale_factor = 1.0;
    bool fullscreen = false, maximized = false, minimized = false, focused = false, visible = false;
    bool dark_theme = false;
};

// What the bridge needs from the platform's window; one implementation per shell.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    virtual void start_dragging() = 0;
    virtual void toggle_maximize() = 0;
    virtual void set_fullscreen(bool on) = 0;
    // Raises a close request, which goes through the close-request protocol.
    virtual void request_close() = 0;
    virtual void destroy() = 0;
    virtual WindowState state() const = 0;

    virtual int listen_close_requested() = 0;
    // True when the subscription existed.
    virtual bool unlisten_close_requested(int id) = 0;

    virtual void show_message(const std::string& title, const std::string& text, std::function<void()> done) = 0;
    virtual void ask_confirm(const std::string& title, const std::string& text, std::function<void(bool)> done) = 0;
    virtual Result<bool> open_url(const std::string& url) = 0;

    // Asks the user where to save a file, offering the name; answers the chosen path, or nothing when the
    // user cancelled.
    virtual void choose_save_path(const std::string& suggested_name, export_file::Format format,
                                  std::function<void(std::optional<std::string>)> done) = 0;
    // Prints the page as it is laid out for print into a PDF file at the path; no printer dialog.
    virtual void print_to_pdf(const std::string& path, std::function<void(Result<bool>)> done) = 0;

    virtual std::string shell_version() const = 0;
};

}  // namespace qurel::bridge
