#pragma once

#include <functional>
#include <string>

#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

// Native modal dialogs over the window; they answer through the callback once dismissed.
void show_message_dialog(GtkWindow* parent, const std::string& title, const std::string& text,
                         std::function<void()> done);
void show_confirm_dialog(GtkWindow* parent, const std::string& title, const std::string& text,
                         std::function<void(bool)> done);

// A message beside the window that leaves it usable; it goes when dismissed or with the window.
void show_notice(GtkWindow* parent, const std::string& title, const std::string& text, std::function<void()> closed);

// Shows the page's alert() and confirm() as the dialogs above; the page's script stays blocked until
// the dialog is answered. Under WebDriver control WebKit's own dialog is kept, since only that one
// can be answered through the WebDriver alert commands.
void route_script_dialogs(WebKitWebView* view, GtkWindow* parent, std::string title);

}  // namespace qurel::shell::gtk
