#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace qurel::commands {

// Either the downloaded bytes or the one message text shown to the user.
class DownloadResult {
public:
    static DownloadResult success(std::string bytes) { return DownloadResult(true, std::move(bytes)); }
    static DownloadResult failure(std::string message) { return DownloadResult(false, std::move(message)); }

    bool ok() const { return ok_; }
    // Valid only when ok().
    const std::string& bytes() const { return text_; }
    std::string take_bytes() && { return std::move(text_); }
    // Valid only when !ok().
    const std::string& message() const { return text_; }

private:
    DownloadResult(bool ok, std::string text) : ok_(ok), text_(std::move(text)) {}

    bool ok_;
    std::string text_;
};

// Time limits of one download. A transfer whose rate stays below
// stall_bytes_per_second for stall_time is given up; so is a whole download, redirects included,
// that has not ended within total_time, however steadily it moves.
struct DownloadLimits {
    std::chrono::seconds connect_timeout{30};
    long stall_bytes_per_second = 1024;
    std::chrono::seconds stall_time{60};
    std::chrono::milliseconds total_time{std::chrono::minutes{5}};
    // PEM roots trusted for https besides the system's root store; empty in production.
    std::string extra_ca_file;
};

inline constexpr std::size_t kMaxDownloadBytes = 20u * 1024u * 1024u;

// Synchronous; safe to call from many threads at once.
DownloadResult download_remote_file(const std::string& url);
DownloadResult download_remote_file(const std::string& url, const DownloadLimits& limits);

}  // namespace qurel::commands
