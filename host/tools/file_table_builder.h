#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qurel::tools {

struct BuiltBlob {
    std::string compressed;
    std::size_t original_size = 0;
};

struct BuiltFile {
    std::string path;  // "/" + path relative to the root, with '/' separators
    std::size_t blob = 0;
};

struct BuiltTable {
    std::vector<BuiltFile> files;  // sorted by path
    std::vector<BuiltBlob> blobs;  // one per distinct content
    std::string error;             // empty on success
};

std::string brotli_compress(std::string_view bytes);

// Reads every regular file under root; files with identical contents share one blob.
BuiltTable build_table(const std::filesystem::path& root);

// The C++ source defining qurel::embedded::interface_table() for the table.
std::string render_cpp(const BuiltTable& table);

}  // namespace qurel::tools
