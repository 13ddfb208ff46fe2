#include "core/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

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

// An open file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

Result<bool> write_failure(const std::string& path, int error) {
    return Result<bool>::fail("无法写入 " + path + "（" + std::strerror(error) + "）");
}

}  // namespace

// A hidden name in the same folder, so the final rename stays on one file system.
std::string temp_name_beside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%04x.part", random(), counter++ & 0xffffu);
    return folder + "." + cut_utf8(base, 200) + suffix;
}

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

// The text goes to a new file beside the chosen one, which then takes the chosen name in one rename: when
// any step fails, a file already there keeps its old contents and the half-written one is removed.
Result<bool> write_text(const std::string& path, std::string_view text) {
    std::string temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 16 && !fd; ++attempt) {
        temp = temp_name_beside(path);
        fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST) return write_failure(path, errno);
    }
    if (!fd) return write_failure(path, EEXIST);

    const auto written = [&]() -> Result<bool> {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return write_failure(path, n < 0 ? errno : EIO);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0) return write_failure(path, errno);
        if (::close(fd.release()) != 0) return write_failure(path, errno);
        return Result<bool>::ok(true);
    }();
    fd.reset();
    return put_in_place(written, temp, path);
}

Result<bool> put_in_place(const Result<bool>& written, const std::string& temp, const std::string& path) {
    const auto abandon = [&](Result<bool> failure) {
        ::unlink(temp.c_str());
        return failure;
    };
    if (!written) return abandon(written);
    // A file that is replaced keeps who may read it.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::chmod(temp.c_str(), existing.st_mode & 07777) != 0)
        return abandon(write_failure(path, errno));
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(write_failure(path, errno));
    return Result<bool>::ok(true);
}

}  // namespace qurel::export_file
