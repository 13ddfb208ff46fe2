#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/export_file.h"
#include "core/result.h"
#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

// The native save dialog over the window, offering the name and a filter for the format; answers the
// chosen path, or nothing when cancelled. With `automation_folder` (WebDriver tests only) no dialog is
// shown and the answer is the name inside that folder, since WebDriver cannot drive a file chooser.
void choose_save_path(GtkWindow* parent, const std::string& suggested_name, export_file::Format format,
                      const std::optional<std::string>& automation_folder,
                      std::function<void(std::optional<std::string>)> done);

// WebKit's own print operation straight into a PDF file (A4, print media styles), without a dialog.
void print_view_to_pdf(WebKitWebView* view, const std::string& path, std::function<void(Result<bool>)> done);

}  // namespace qurel::shell::gtk
