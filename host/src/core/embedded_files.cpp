/*
 * Serves the interface compiled into the executable: a request path is resolved to a table entry
 * by binary search, the entry's index selects a blob, and the blob is unpacked into a fresh string
 * on each call. Content types are worked out from the path alone, independently of the table.
 */
#include "core/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace qurel::embedded {

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain"},
    }};
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: in "/v1.2/readme" the dot is at 3 and the
    // slash at 5, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "application/octet-stream";
    // From the last dot on, so "/app.min.js" gives ".js"; the comparison is case-sensitive.
    const auto extension = path.substr(dot);
    for (const auto& [ext, type] : kTypes)
        if (ext == extension) return type;
    return "application/octet-stream";
}

const File* lookup(const Table& table, std::string_view request_path) {
    const auto cut = request_path.find_first_of("?#");
    if (cut != std::string_view::npos) request_path = request_path.substr(0, cut);
    if (request_path.empty() || request_path == "/") request_path = "/index.html";
    // Relies on the table being sorted bytewise by path; an unsorted table would make existing
    // files unfindable. The search yields the first path not less than the request, hence the
    // equality check after it.
    const auto it = std::lower_bound(table.files.begin(), table.files.end(), request_path,
                                     [](const File& file, std::string_view path) { return file.path < path; });
    if (it == table.files.end() || it->path != request_path) return nullptr;
    return &*it;
}

Result<std::string> decompress(const Blob& blob) {
    std::string out(blob.original_size, '\0');
    std::size_t decoded = out.size();
    // `decoded` goes in as the buffer's capacity and comes back as the bytes written, so a stream
    // that unpacks to fewer bytes than recorded is also refused.
    const auto status = BrotliDecoderDecompress(blob.compressed_size, reinterpret_cast<const uint8_t*>(blob.data),
                                                &decoded, reinterpret_cast<uint8_t*>(out.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != blob.original_size)
        return Result<std::string>::fail("embedded file is damaged");
    return Result<std::string>::ok(std::move(out));
}

}  // namespace qurel::embedded
