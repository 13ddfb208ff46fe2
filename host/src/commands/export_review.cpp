#include "commands/export_review.h"

#include <optional>
#include <string>
#include <utility>

#include "core/export_file.h"

namespace qurel::commands {
namespace {

constexpr const char* kCommand = "export_review";

using bridge::Json;
using bridge::string_arg;
using R = Result<Json>;

R invalid(const char* argument, const char* expected) {
    return R::fail(bridge::texts::invalid_argument(kCommand, argument, expected));
}

}  // namespace

// Where the file goes is only ever what the user chose in the save dialog, never a path from the page.
void export_review(bridge::WindowPort& port, const Json& args, bridge::Reply reply) {
    const auto* format_text = string_arg(args, "format");
    export_file::Format format;
    if (!format_text || !export_file::parse_format(*format_text, format))
        return reply(invalid("format", "\"pdf\" or \"markdown\""));
    const auto* name = string_arg(args, "file_name");
    if (!name) return reply(invalid("file_name", "a string"));
    auto cleaned = export_file::clean_name(*name, format);
    if (!cleaned) return reply(R::fail(cleaned.error()));
    std::string markdown;
    if (format == export_file::Format::markdown) {
        const auto* content = string_arg(args, "content");
        if (!content) return reply(invalid("content", "a string"));
        markdown = *content;
    }
    port.choose_save_path(
        cleaned.value(), format,
        [&port, format, markdown = std::move(markdown), reply = std::move(reply)](std::optional<std::string> path) {
            if (!path) return reply(R::ok(Json{{"saved", false}}));
            const auto saved = [path = *path](const Result<bool>& written) {
                return written ? R::ok(Json{{"saved", true}, {"path", path}}) : R::fail(written.error());
            };
            if (format == export_file::Format::markdown) return reply(saved(export_file::write_text(*path, markdown)));
            // Printed beside the chosen file first, so a failed print never leaves an old file half replaced.
            auto temp = export_file::temp_name_beside(*path);
            port.print_to_pdf(temp, [reply, saved, temp, path = *path](Result<bool> written) {
                reply(saved(export_file::put_in_place(written, temp, path)));
            });
        });
}

}  // namespace qurel::commands
