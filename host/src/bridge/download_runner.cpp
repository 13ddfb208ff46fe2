#include "bridge/download_runner.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <string>
#include <utility>

#include "commands/download_remote_file.h"
#include "core/base64.h"

namespace qurel::bridge {
namespace {

asio::thread_pool& worker_pool() {
    static asio::thread_pool pool(4);
    return pool;
}

}  // namespace

void run_download_on_pool(std::string url, Reply reply) {
    asio::post(worker_pool(), [url = std::move(url), reply = std::move(reply)] {
        auto result = commands::download_remote_file(url);
        if (!result.ok()) return reply(Result<Json>::fail(result.message()));
        // The body is freed once encoded; the Base64 text moves on without further copies.
        std::string encoded = base64_encode(std::move(result).take_bytes());
        reply(Result<Json>::ok(Json(std::move(encoded))));
    });
}

}  // namespace qurel::bridge
