/*
 * Moves a download off the calling thread: the job is posted to a process-wide pool of four
 * threads, fetches the address synchronously there and replies from that pool thread, so a fifth
 * simultaneous download waits for a free one.
 */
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

// The body is freed once encoded; the Base64 text moves on without further copies.
Json base64_body(std::string bytes) { return Json(base64_encode(std::move(bytes))); }

void run_download_on_pool_as(std::string url, Reply reply, BodyForm form) {
    asio::post(worker_pool(), [url = std::move(url), reply = std::move(reply), form = std::move(form)] {
        auto result = commands::download_remote_file(url);
        if (!result.ok()) return reply(Result<Json>::fail(result.message()));
        // Taking the bytes from an rvalue moves the body into the form instead of copying it.
        reply(Result<Json>::ok(form(std::move(result).take_bytes())));
    });
}

void run_download_on_pool(std::string url, Reply reply) {
    run_download_on_pool_as(std::move(url), std::move(reply), base64_body);
}

}  // namespace qurel::bridge
