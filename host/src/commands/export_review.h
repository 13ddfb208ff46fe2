#pragma once

#include "bridge/router.h"
#include "bridge/window_port.h"

namespace qurel::commands {

// Saves an interview review where the user chooses in the save dialog. The page hands over the file's
// name, the format ("pdf" or "markdown") and, for Markdown, the text; a PDF is printed from the page as
// it is laid out for print. Answers {saved: true, path}, {saved: false} when the dialog was cancelled, or
// a refusal text.
void export_review(bridge::WindowPort& port, const bridge::Json& args, bridge::Reply reply);

}  // namespace qurel::commands
