/*
 * Packs a directory tree into a table and prints that table as C++ source. build_table reads the
 * files, lets equal contents share one compressed blob and notes for each path the index of its
 * blob; render_cpp writes the blobs first and then the arrays that refer to them. Errors travel in
 * the table itself, so a caller must check that field before rendering.
 */
#include "file_table_builder.h"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

namespace qurel::tools {

std::string brotli_compress(std::string_view bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    // Goes in as the room available and comes back as the bytes written.
    std::size_t size = out.size();
    const bool ok = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                          reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                          reinterpret_cast<uint8_t*>(out.data()));
    // Empty means failure. It cannot be mistaken for a result, as even empty input compresses to
    // at least one byte.
    if (!ok) return {};
    out.resize(size);
    return out;
}

BuiltTable build_table(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    BuiltTable table;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        table.error = root.string() + " is not a directory (build the interface first)";
        return table;
    }
    std::unordered_map<std::string, std::size_t> blob_by_content;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            table.error = "cannot read " + entry.path().string();
            return table;
        }
        // The key is the full content, so only identical files share a blob. The offered index is
        // the one the next blob will get: contents A, B, A yield 0, 1, 0.
        auto [it, inserted] = blob_by_content.try_emplace(bytes, table.blobs.size());
        if (inserted) {
            BuiltBlob blob{brotli_compress(bytes), bytes.size()};
            if (blob.compressed.empty()) {
                table.error = "cannot compress " + entry.path().string();
                return table;
            }
            table.blobs.push_back(std::move(blob));
        }
        // generic_string writes '/' as the separator on every platform.
        table.files.push_back({"/" + fs::relative(entry.path(), root).generic_string(), it->second});
    }
    if (ec) table.error = "cannot list " + root.string() + ": " + ec.message();
    // The directory walk has no fixed order; sorting makes the file list independent of it.
    std::sort(table.files.begin(), table.files.end(),
              [](const BuiltFile& a, const BuiltFile& b) { return a.path < b.path; });
    return table;
}

namespace {

void write_escaped(std::ostringstream& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kPerLine = 64;
    out << '"';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a byte above 127 could be negative and index before the digit table.
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Every byte is escaped, even printable ones, because a hex escape takes in all hex digits
        // that follow: a plain "a" after \x1f would become part of it.
        out << '\\' << 'x' << kHex[b >> 4] << kHex[b & 15];
        // Closes and reopens the literal, which C++ joins again. 64 bytes stay on one line; 65
        // give one break.
        if ((i + 1) % kPerLine == 0 && i + 1 < bytes.size()) out << "\"\n\"";
    }
    out << '"';
}

void write_path(std::ostringstream& out, std::string_view path) {
    out << '"';
    for (char c : path) {
        // A bare quote would end the literal, and a backslash would start an escape.
        if (c == '"' || c == '\\') out << '\\';
        out << c;
    }
    out << '"';
}

}  // namespace

std::string render_cpp(const BuiltTable& table) {
    std::ostringstream out;
    out << "// Generated from interface/dist at build time.\n"
           "#include \"core/embedded_files.h\"\n\nnamespace qurel::embedded {\nnamespace {\n\n";
    for (std::size_t i = 0; i < table.blobs.size(); ++i) {
        out << "const char kBlob" << i << "[] =\n";
        write_escaped(out, table.blobs[i].compressed);
        out << ";\n\n";
    }
    out << "const Blob kBlobs[] = {\n";
    // Sizes are written out because compressed data may contain zero bytes, and each array has a
    // terminating NUL that is not part of the data.
    for (std::size_t i = 0; i < table.blobs.size(); ++i)
        out << "    {kBlob" << i << ", " << table.blobs[i].compressed.size() << ", " << table.blobs[i].original_size
            << "},\n";
    out << "};\n\nconst File kFiles[] = {\n";
    for (const auto& file : table.files) {
        out << "    {";
        write_path(out, file.path);
        out << ", " << file.blob << "},\n";
    }
    out << "};\n\nconst Table kTable{kFiles, kBlobs};\n\n}  // namespace\n\n"
           "const Table& interface_table() { return kTable; }\n\n}  // namespace qurel::embedded\n";
    return out.str();
}

}  // namespace qurel::tools
