#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace qurel::export_file {

enum class Format { pdf, markdown };

// "pdf" or "markdown"; anything else is no format.
bool parse_format(std::string_view text, Format& format);
std::string_view extension(Format format);

// The name offered in the save dialog: path separators become "-", control characters go, leading dots
// and spaces go (no hidden files, no ".."), the length stays within what file systems take, and the
// name ends in the format's extension. Fails when nothing of the name is left.
Result<std::string> clean_name(std::string_view name, Format format);

// Writes the whole text to the path the user chose, replacing a file there only once the new text is
// wholly written; the error is the text shown after "导出失败：".
Result<bool> write_text(const std::string& path, std::string_view text);

// A fresh hidden name in the chosen file's folder, for a file that is written elsewhere (the printed PDF)
// before it takes the chosen name.
std::string temp_name_beside(const std::string& path);

// Gives the file written at `temp` the chosen name in one rename, keeping a replaced file's permissions.
// When the writing failed, or the rename does, the temp file is removed and a file already at `path` is
// left as it was.
Result<bool> put_in_place(const Result<bool>& written, const std::string& temp, const std::string& path);

}  // namespace qurel::export_file
