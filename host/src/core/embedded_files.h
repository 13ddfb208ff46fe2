#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace qurel::embedded {

// One Brotli stream; several paths may point at the same blob.
struct Blob {
    const char* data;
    std::size_t compressed_size;
    std::size_t original_size;
};

struct File {
    std::string_view path;  // absolute, e.g. "/index.html"; the table is sorted by path
    std::size_t blob;
};

struct Table {
    std::span<const File> files;
    std::span<const Blob> blobs;
};

// The interface built into this executable (generated at build time).
const Table& interface_table();

// Content type from the path's extension; unknown extensions get "application/octet-stream".
std::string_view content_type_for(std::string_view path);

// The table entry a request path names: query and fragment are dropped, "/" means "/index.html",
// and the rest must equal a stored path byte for byte (no decoding, no normalising).
const File* lookup(const Table& table, std::string_view request_path);

Result<std::string> decompress(const Blob& blob);

}  // namespace qurel::embedded
