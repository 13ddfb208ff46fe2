// Bench only: the application whose download_remote_file answers the bytes as a JSON array of
// integers, the form the Base64 text replaced, so that both can be timed in the same run.
#include <string>

#include "app/launch.h"
#include "bridge/download_runner.h"

namespace {

qurel::bridge::Json integer_array(std::string bytes) {
    auto array = qurel::bridge::Json::array();
    array.get_ref<qurel::bridge::Json::array_t&>().reserve(bytes.size());
    for (const char byte : bytes) array.push_back(static_cast<unsigned char>(byte));
    return array;
}

void download_as_integer_array(std::string url, qurel::bridge::Reply reply) {
    qurel::bridge::run_download_on_pool_as(std::move(url), std::move(reply), integer_array);
}

}  // namespace

int main(int argc, char** argv) { qurel::launch(argc, argv, download_as_integer_array); }
