#include "core/export_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qurel::export_file {
namespace {

// Bytes, not characters: most file systems cap a name at 255 bytes; room is left for the extension.
constexpr std::size_t kMaxStemBytes = 200;

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string cut_utf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

bool ends_with_lower(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

std::string trim(std::string_view text, std::string_view leading, std::string_view trailing) {
    const auto first = text.find_first_not_of(leading);
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first);
    const auto last = text.find_last_not_of(trailing);
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

struct FileClose {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

}  // namespace

bool parse_format(std::string_view text, Format& format) {
    if (text == "pdf") return format = Format::pdf, true;
    if (text == "markdown") return format = Format::markdown, true;
    return false;
}

std::string_view extension(Format format) { return format == Format::pdf ? ".pdf" : ".md"; }

Result<std::string> clean_name(std::string_view name, Format format) {
    std::string kept;
    kept.reserve(name.size());
    for (char c : name) {
        if (c == '/' || c == '\\')
            kept += '-';
        else if (!is_control(static_cast<unsigned char>(c)))
            kept += c;
    }
    const std::string_view ext = extension(format);
    std::string stem = trim(kept, ". ", " ");
    if (ends_with_lower(stem, ext)) stem.resize(stem.size() - ext.size());
    stem = trim(cut_utf8(trim(stem, ". ", ". "), kMaxStemBytes), ". ", ". -");
    if (stem.empty())
        return Result<std::string>::fail("invalid args `file_name` for command `export_review`: expected a file name");
    return Result<std::string>::ok(stem + std::string(ext));
}

Result<bool> write_text(const std::string& path, std::string_view text) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return Result<bool>::fail("无法写入 " + path + "（" + std::strerror(errno) + "）");
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    const int write_errno = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed)
        return Result<bool>::fail("无法写入 " + path + "（" + std::strerror(written ? errno : write_errno) + "）");
    return Result<bool>::ok(true);
}

}  // namespace qurel::export_file
