/*
 * Runs a table of downloads against servers on loopback and compares each result with exact bytes
 * or an exact error text. Two httplib servers, one plain and one TLS, share one set of routes,
 * while hand-written socket servers provide what a proper HTTP server would not send: truncated
 * bodies, silence, and a record of the raw request head. The rows run one after another on the
 * same servers, so evidence left by one row can be read by a later one. Some rows also look at the
 * server's side once their calls have returned.
 */
#include "commands/download_remote_file.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using qurel::commands::download_remote_file;
using qurel::commands::DownloadLimits;
using qurel::commands::DownloadResult;
using namespace std::chrono_literals;

// 20,971,520 bytes. The rows download exactly this size and one byte more, both with an announced
// length and chunked, so the boundary itself is inclusive.
constexpr std::size_t kLimit = 20 * 1024 * 1024;

// Byte i depends on its position: byte 0 is 0, byte 1 is 131 and byte 251 is (32881 + 1) & 0xff =
// 114. The i / 251 term stops the bytes from repeating every 256, and the full cycle of 64,256
// bytes does not divide a 64 KiB slice, so a lost or doubled slice changes the contents.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return bytes;
}

// Gives the size instead of the contents, so a failed assertion does not print megabytes. The
// "message: " prefix keeps a success from ever comparing equal to an expected error.
std::string describe(const DownloadResult& result) {
    if (result.ok()) return "bytes (" + std::to_string(result.bytes().size()) + ")";
    return "message: " + result.message();
}

// Which of the server's long answers were cut short by the client, by request path.
class TransferLog {
public:
    // Called from server threads. The lock is released before the notification so that a woken
    // waiter does not at once block on the mutex.
    void record(const std::string& path, bool finished, std::size_t sent) {
        {
            std::lock_guard lock(mutex_);
            // A later transfer of the same path replaces the earlier entry, so a row that reads
            // the log needs a path of its own.
            ended_[path] = {finished, sent};
        }
        changed_.notify_all();
    }
    // Waits for the server to notice how the transfer ended; nothing ended after 10 s reads as finished.
    std::pair<bool, std::size_t> ended(const std::string& path) {
        std::unique_lock lock(mutex_);
        // The predicate covers a transfer that was recorded before the wait began as well as
        // spurious wake-ups.
        changed_.wait_for(lock, 10s, [&] { return ended_.contains(path); });
        const auto it = ended_.find(path);
        // Callers expect an unfinished transfer, so answering "finished" after a timeout makes
        // their check fail instead of passing by accident.
        return it == ended_.end() ? std::pair<bool, std::size_t>{true, 0} : it->second;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::pair<bool, std::size_t>> ended_;
};

// Writes in slices of 64 KiB and gives up at the first refused write, so a client that hangs up is
// noticed part-way. A length of 100,000 goes out as 65,536 and then 34,464 bytes. The range must
// lie inside `bytes`.
bool send_slices(httplib::DataSink& sink, const std::string& bytes, std::size_t offset, std::size_t length) {
    constexpr std::size_t kSlice = 64 * 1024;
    for (std::size_t at = offset; at < offset + length; at += kSlice) {
        if (!sink.write(bytes.data() + at, std::min(kSlice, offset + length - at))) return false;
    }
    return true;
}

// The handlers keep a reference to `log`, which therefore has to outlive the server. Bodies are
// held by shared_ptr because the content providers run after the handler that created them has
// returned.
void add_file_routes(httplib::Server& server, TransferLog& log) {
    server.Get(R"(/bytes/(\d+))", [&log](const httplib::Request& req, httplib::Response& res) {
        const auto size = std::stoul(req.matches[1]);
        // An empty body is answered directly and leaves no log entry.
        if (size == 0) return res.set_content("", "application/octet-stream");
        auto body = std::make_shared<std::string>(pattern(size));
        auto sent = std::make_shared<std::size_t>(0);
        const std::string path = req.path;
        res.set_content_provider(
            size, "application/octet-stream",
            [body, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // `sent` moves forward after a whole range has gone out. A range that the client
                // cuts off adds nothing to it, even if some of its slices were written.
                if (!send_slices(sink, *body, offset, length)) return false;
                *sent = offset + length;
                return true;
            },
            [&log, path, sent, size](bool success) { log.record(path, success && *sent == size, *sent); });
    });
    server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        auto body = std::make_shared<std::string>(pattern(std::stoul(req.matches[1])));
        res.set_chunked_content_provider("application/octet-stream",
                                         [body](std::size_t offset, httplib::DataSink& sink) {
                                             // `offset` counts the body bytes produced so far. The
                                             // first call sends everything from 0, and the next
                                             // one finds offset equal to the size and ends the
                                             // body.
                                             if (offset == body->size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return send_slices(sink, *body, offset, body->size() - offset);
                                         });
    });
    // The provider does not call done(), so this transfer ends when a write fails or the server
    // stops, and the log then receives success == false.
    server.Get("/endless", [&log](const httplib::Request&, httplib::Response& res) {
        auto block = std::make_shared<std::string>(pattern(64 * 1024));
        res.set_chunked_content_provider(
            "application/octet-stream",
            [block](std::size_t, httplib::DataSink& sink) { return sink.write(block->data(), block->size()); },
            [&log](bool success) { log.record("/endless", success, 0); });
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("the file service failed", "text/plain");
    });
    server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        // The number is how many redirects are still to come: /redirect/10 leads through 9, 8 and
        // so on to /redirect/1 and then to the file, ten redirects in all. Starting from 11, the
        // eleventh redirect is the one issued by /redirect/1, which is why the error names that
        // address.
        res.set_redirect(left == 1 ? "/bytes/1000" : "/redirect/" + std::to_string(left - 1));
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/resume.pdf");
    });
    server.Get("/relative/step", [](const httplib::Request&, httplib::Response& res) {
        // Resolved against /relative/step this becomes /bytes/1000. A client that merely appended
        // the location to the host would miss the route.
        res.set_redirect("../bytes/1000", 307);
    });
    // Each hop answers its redirect after 2 s.
    server.Get(R"(/slow-redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        std::this_thread::sleep_for(2s);
        // Starting from 3 the first hop answers after 2 s and the second would answer after 4 s,
        // so a total limit of 3 s runs out while /slow-redirect/2 is pending.
        res.set_redirect(left == 1 ? "/bytes/1000" : "/slow-redirect/" + std::to_string(left - 1));
    });
    // Steady but slow: 2 KiB every 200 ms (well above the stall limit) for 8 s, then the end of the body.
    server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        auto block = std::make_shared<std::string>(pattern(2048));
        res.set_chunked_content_provider("application/pdf", [block](std::size_t offset, httplib::DataSink& sink) {
            // 40 blocks of 2,048 bytes put the end of the body at offset 81,920.
            if (offset >= 40 * block->size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(200ms);
            return sink.write(block->data(), block->size());
        });
    });
    server.Get(R"(/files/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        // Echoes the path as the server decoded it, so a row can tell that spaces or Chinese
        // characters survived the encoding on the way.
        res.set_content(req.matches[1].str(), "text/plain");
    });
}

class HttpServer {
public:
    // Routes are registered and the port is bound before the thread starts, so base() has a valid
    // port as soon as the constructor returns.
    explicit HttpServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        add_file_routes(*server_, log);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    ~HttpServer() {
        server_->stop();
        thread_.join();
    }
    std::string base(const std::string& scheme) const { return scheme + "://127.0.0.1:" + std::to_string(port_); }

    // Declared before server_ and so destroyed after it, which keeps the reference held by the
    // handlers valid for the server's whole life.
    TransferLog log;

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// The port stays 0 in the address, so the kernel picks a free one and port_of() reads it back. The
// caller owns the descriptor and closes it.
int listening_socket(int backlog) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
        ADD_FAILURE() << "cannot listen on loopback";
    }
    return fd;
}

int port_of(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A loopback port where nothing listens.
int closed_port() {
    const int fd = listening_socket(1);
    const int port = port_of(fd);
    // Once the listener is closed, a connection attempt to the port just assigned is refused.
    close(fd);
    return port;
}

// Never accepts; counts the connections that reached it.
class CountingListener {
public:
    // Non-blocking mode lets connections() stop when the queue is empty. The kernel completes
    // handshakes up to the backlog by itself, so a client can connect although nobody has called
    // accept yet.
    CountingListener() : fd_(listening_socket(64)) { fcntl(fd_, F_SETFL, O_NONBLOCK); }
    ~CountingListener() { close(fd_); }
    std::string base() const { return "127.0.0.1:" + std::to_string(port_of(fd_)); }
    // Accepting takes connections off the queue, so each call reports those that arrived since the
    // previous one.
    int connections() {
        int count = 0;
        while (true) {
            const int peer = accept(fd_, nullptr, nullptr);
            if (peer < 0) return count;
            close(peer);
            ++count;
        }
    }

private:
    int fd_;
};

// Reads each request head, records it and answers with fixed bytes, then closes; or never answers.
class RawServer {
public:
    // The thread starts in the constructor body, when every member that serve() uses has been
    // initialised.
    explicit RawServer(std::string answer, bool answers = true)
        : answer_(std::move(answer)), answers_(answers), fd_(listening_socket(64)) {
        thread_ = std::thread([this] { serve(); });
    }
    // The descriptor is closed after the join because the thread still polls and accepts on it
    // until then.
    ~RawServer() {
        stopping_ = true;
        thread_.join();
        close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_of(fd_)); }
    // Returns a copy under the lock, since the serving thread may append while the test reads.
    std::vector<std::string> heads() {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    // Handles one connection at a time, so a client that connects and sends an incomplete head
    // holds up the ones behind it.
    void serve() {
        std::vector<int> held;
        while (!stopping_) {
            pollfd waiting{fd_, POLLIN, 0};
            // The 50 ms timeout makes the loop look at stopping_ regularly even when nobody
            // connects.
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0) continue;
            std::string head;
            char buffer[4096];
            // A head may arrive in several pieces, so reading goes on until the blank line. If the
            // client closes earlier, whatever came is recorded as it is.
            while (head.find("\r\n\r\n") == std::string::npos) {
                const auto got = recv(peer, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(mutex_);
                // Recorded before the answer is sent, so once a download has returned, its head is
                // already in heads() and back() can be used.
                heads_.push_back(head.substr(0, head.find("\r\n\r\n")));
            }
            if (!answers_) {
                // The connection stays open so that the client sees silence. Closing it would
                // produce a connection error instead of the timeout being tested.
                held.push_back(peer);
                continue;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE could end the whole test process.
            send(peer, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            close(peer);
        }
        for (const int peer : held) close(peer);
    }

    std::string answer_;
    bool answers_;
    int fd_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

// The request line followed by the header lines in sorted order.
std::vector<std::string> head_lines(const std::string& head) {
    std::vector<std::string> lines;
    std::istringstream in(head);
    for (std::string line; std::getline(in, line);) {
        // getline splits at the line feed and leaves the carriage return at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Sorting makes the comparison independent of the order in which the client sends its headers.
    // The emptiness check matters because begin() + 1 is invalid on an empty vector.
    if (!lines.empty()) std::sort(lines.begin() + 1, lines.end());
    return lines;
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
struct TestCertificate {
    std::filesystem::path directory;
    std::string certificate;
    std::string key;

    TestCertificate() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        directory = std::filesystem::temp_directory_path() / ("download-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        certificate = (directory / "cert.pem").string();
        key = (directory / "key.pem").string();

        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions.
        X509_set_version(x509.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
        // Validity runs from one hour ago to 24 hours ahead.
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 86400);
        X509_set_pubkey(x509.get(), pkey.get());
        X509_NAME* name = X509_get_subject_name(x509.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate requires.
        X509_set_issuer_name(x509.get(), name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509.get(), x509.get(), nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(x509.get(), extension, -1);
            // X509_add_ext stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers all the fields and extensions set above.
        X509_sign(x509.get(), pkey.get(), EVP_sha256());

        FILE* out = std::fopen(certificate.c_str(), "w");
        PEM_write_X509(out, x509.get());
        std::fclose(out);
        out = std::fopen(key.c_str(), "w");
        // With no cipher given, the key is written unencrypted and the TLS server can load it
        // without a passphrase.
        PEM_write_PrivateKey(out, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
    }
    ~TestCertificate() { std::filesystem::remove_all(directory); }
};

// Both spellings are cleared at the start of the test, so proxy settings of the surrounding shell
// cannot redirect the loopback requests.
const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Sets environment variables for one case and removes them afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& variables)
        : variables_(variables) {
        for (const auto& [name, value] : variables_) setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        // Unsetting restores the earlier state for the proxy names because the test cleared them
        // beforehand.
        for (const auto& [name, value] : variables_) unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

struct Expected {
    bool ok;
    // The expected body when `ok` is true, otherwise the exact error message.
    std::string text;
};
Expected bytes(std::string body) { return {true, std::move(body)}; }
Expected message(std::string text) { return {false, std::move(text)}; }

// Rows fill these members by position and may stop early, leaving the rest at their defaults. A
// row that needs only `also` therefore spells out {}, {}, 1 before it, and reordering members
// would break the table.
struct Case {
    std::string name;
    std::string url;
    Expected expected;
    std::vector<std::pair<std::string, std::string>> environment = {};
    DownloadLimits limits = {};
    int parallel_calls = 1;
    // Runs once, after all calls of the row have returned and while the row's environment is still
    // set.
    std::function<void()> also = {};
};

TEST(DownloadRemoteFile, AnswersEachCaseWithBytesOrItsMessage) {
    for (const char* name : kProxyVariables) unsetenv(name);

    // Declared before the TLS server, which loads the PEM files when it is constructed. The
    // trusting limits refer to the same certificate file, so it has to exist while the rows run.
    TestCertificate tls;
    HttpServer files(std::make_unique<httplib::Server>());
    HttpServer secure(std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str()));
    CountingListener untouched;
    RawServer plain("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    RawServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nvia proxy");
    // Announces 1,000 bytes and closes after 500.
    RawServer cut_short("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + pattern(500));
    // 3e8 is 1,000 in hexadecimal, so the connection closes in the middle of the first chunk.
    RawServer chunk_cut_short("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + pattern(500));
    RawServer silent("", false);

    const std::string http = files.base("http");
    const std::string https = secure.base("https");
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port());
    const std::string no_http = "文件地址不是有效的 HTTP 地址";
    const std::string cannot_connect = "无法连接简历文件服务：";
    // For addresses that must be rejected before any network traffic: the listener would have seen
    // even a connection that was dropped at once.
    const auto no_connection = [&] { EXPECT_EQ(untouched.connections(), 0); };
    DownloadLimits trusting;
    trusting.extra_ca_file = tls.certificate;
    // Against the silent server the connection succeeds, so it is the 1 s stall limit that ends
    // the wait.
    DownloadLimits impatient;
    impatient.connect_timeout = 2s;
    impatient.stall_time = 1s;
    // The 3 s total is shorter than both the 8 s trickle and the three slow redirects of 2 s each.
    DownloadLimits brief;
    brief.total_time = 3s;

    // Order matters for the two proxy rows: the NO_PROXY row expects exactly one recorded head,
    // the one left by the HTTP_PROXY row before it.
    const std::vector<Case> cases = {
        {"200 with 1,000 bytes", http + "/bytes/1000", bytes(pattern(1000))},
        {"https with a trusted certificate", https + "/bytes/1000", bytes(pattern(1000)), {}, trusting},
        {"https certificate outside the root store", https + "/bytes/1000",
         message(cannot_connect + "error sending request for url (" + https + "/bytes/1000)")},
        {"empty body", http + "/bytes/0", bytes("")},
        {"exactly the limit", http + "/bytes/" + std::to_string(kLimit), bytes(pattern(kLimit))},
        {"exactly the limit, chunked", http + "/chunked/" + std::to_string(kLimit), bytes(pattern(kLimit))},
        {"one byte over the limit, announced: dropped before the body is sent",
         http + "/bytes/" + std::to_string(kLimit + 1),
         message("简历文件超过 20MB"),
         {},
         {},
         1,
         [&] {
             // The download returns before the server has necessarily noticed the hang-up, so the
             // log is waited for rather than read at once.
             const auto [finished, sent] = files.log.ended("/bytes/" + std::to_string(kLimit + 1));
             EXPECT_FALSE(finished);
             EXPECT_LT(sent, kLimit);
         }},
        {"one byte over the limit, chunked", http + "/chunked/" + std::to_string(kLimit + 1),
         message("简历文件超过 20MB")},
        {"an endless body is dropped", http + "/endless", message("简历文件超过 20MB"), {}, {}, 1,
         [&] { EXPECT_FALSE(files.log.ended("/endless").first); }},
        {"404", http + "/status/404", message("简历文件服务返回 404 Not Found")},
        {"500", http + "/status/500", message("简历文件服务返回 500 Internal Server Error")},
        {"unregistered status", http + "/status/599", message("简历文件服务返回 599 <unknown status code>")},
        {"10 redirects then 200", http + "/redirect/10", bytes(pattern(1000))},
        {"relative redirect", http + "/relative/step", bytes(pattern(1000))},
        {"11 redirects", http + "/redirect/11",
         message(cannot_connect + "error following redirect for url (" + http + "/redirect/1)")},
        {"redirect to file:", http + "/to-file",
         message(cannot_connect + "error following redirect for url (" + http + "/to-file)")},
        {"redirect to ftp:", http + "/to-ftp",
         message(cannot_connect + "error following redirect for url (" + http + "/to-ftp)")},
        {"body cut off mid-way", cut_short.base() + "/resume.pdf",
         message("读取简历文件失败：error decoding response body")},
        {"chunked body cut off mid-way", chunk_cut_short.base() + "/resume.pdf",
         message("读取简历文件失败：error decoding response body")},
        {"upper-case scheme", "HTTP://" + untouched.base() + "/a.pdf", message(no_http), {}, {}, 1, no_connection},
        {"leading space", " http://" + untouched.base() + "/a.pdf", message(no_http), {}, {}, 1, no_connection},
        {"ftp", "ftp://" + untouched.base() + "/a.pdf", message(no_http), {}, {}, 1, no_connection},
        {"empty", "", message(no_http)},
        {"scheme alone", "http://", message(cannot_connect + "builder error")},
        {"control character", "http://" + untouched.base() + "/a\tb.pdf", message(cannot_connect + "builder error"),
         {}, {}, 1, no_connection},
        {"NUL character", http + "/files/a.pdf" + std::string(1, '\0') + "b.pdf",
         message(cannot_connect + "builder error")},
        {"spaces are sent encoded", http + "/files/my resume.pdf", bytes("my resume.pdf")},
        {"Chinese file name", http + "/files/简历.pdf", bytes("简历.pdf")},
        {"100 KB address", http + "/files/" + std::string(100 * 1024, 'a'),
         message("简历文件服务返回 414 URI Too Long")},
        {"connection refused", refused + "/a.pdf",
         message(cannot_connect + "error sending request for url (" + refused + "/a.pdf)")},
        {"credentials never appear in a message", "http://user:secret@" + refused.substr(7) + "/a.pdf",
         message(cannot_connect + "error sending request for url (" + refused + "/a.pdf)")},
        {"request headers", plain.base() + "/resume.pdf", bytes("ok"), {}, {}, 1,
         [&] {
             EXPECT_EQ(head_lines(plain.heads().back()),
                       (std::vector<std::string>{"GET /resume.pdf HTTP/1.1", "Accept: */*",
                                                 "Host: " + plain.base().substr(7)}));
         }},
        {"Basic authorization from the address", "http://user:pa%20ss@" + plain.base().substr(7) + "/cv.pdf",
         bytes("ok"), {}, {}, 1,
         [&] {
             // The %20 in the password is decoded to a space before the Basic value is built, and
             // the credentials do not show up in the request line or in Host.
             EXPECT_EQ(head_lines(plain.heads().back()),
                       (std::vector<std::string>{"GET /cv.pdf HTTP/1.1", "Accept: */*",
                                                 "Authorization: Basic dXNlcjpwYSBzcw==",
                                                 "Host: " + plain.base().substr(7)}));
         }},
        {"upper-case HTTP_PROXY", "http://resume.example/cv.pdf", bytes("via proxy"),
         {{"HTTP_PROXY", proxy.base()}}, {}, 1,
         [&] { EXPECT_EQ(head_lines(proxy.heads().back()).front(), "GET http://resume.example/cv.pdf HTTP/1.1"); }},
        {"NO_PROXY bypasses the proxy", http + "/bytes/1000", bytes(pattern(1000)),
         {{"HTTP_PROXY", proxy.base()}, {"NO_PROXY", "127.0.0.1"}}, {}, 1,
         [&] { EXPECT_EQ(proxy.heads().size(), 1u); }},
        {"20 concurrent calls", http + "/bytes/1048576", bytes(pattern(1048576)), {}, {}, 20},
        {"a server that never answers", silent.base() + "/cv.pdf",
         message(cannot_connect + "operation timed out for url (" + silent.base() + "/cv.pdf)"), {}, impatient},
        {"a steady trickle outlasting the whole download's limit", http + "/trickle",
         message(cannot_connect + "operation timed out for url (" + http + "/trickle)"), {}, brief},
        {"the whole download's limit spans redirects, each hop within it", http + "/slow-redirect/3",
         message(cannot_connect + "operation timed out for url (" + http + "/slow-redirect/2)"), {}, brief},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment belongs to the whole process, so it is set before the row's threads
        // start and stays until after they have finished.
        ScopedEnvironment environment(c.environment);
        std::vector<std::future<DownloadResult>> calls;
        for (int i = 0; i < c.parallel_calls; ++i) {
            // launch::async gives each call its own thread; with the default policy the calls
            // might be deferred and run one by one inside get().
            calls.push_back(std::async(std::launch::async, [&c] { return download_remote_file(c.url, c.limits); }));
        }
        for (auto& call : calls) {
            const DownloadResult result = call.get();
            if (!c.expected.ok) {
                // Comparing through describe() makes an unexpected success show up as its byte
                // count next to the message that was wanted.
                EXPECT_EQ(describe(result), "message: " + c.expected.text);
            } else if (result.ok()) {
                EXPECT_EQ(result.bytes().size(), c.expected.text.size());
                // EXPECT_TRUE on the comparison avoids printing both bodies, which can be 20 MiB
                // each, when they differ.
                EXPECT_TRUE(result.bytes() == c.expected.text) << "bytes differ";
            } else {
                ADD_FAILURE() << describe(result);
            }
        }
        if (c.also) c.also();
    }
}

}  // namespace
