/*
 * Builds small directory trees, turns them into a file table and unpacks the result with the same
 * decompress() that the program uses, so both sides of the format are tested together. The fixture
 * remembers what it wrote, which lets each unpacked file be compared with its source. Further
 * checks cover shared blobs, the generated C++ text, a damaged blob and a directory that does not
 * exist.
 */
#include "file_table_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "core/embedded_files.h"

namespace fs = std::filesystem;
using namespace qurel;

namespace {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qurel-table-" + std::to_string(std::random_device{}()));
        // Creates the root along with assets; an ofstream does not create directories, so write()
        // can use these two levels.
        fs::create_directories(root / "assets");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a table is built.
        std::ofstream(root / rel, std::ios::binary) << bytes;
        files[rel] = bytes;
    }
    fs::path root;
    std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(TempTree, RoundTripsEveryFileAndStoresIdenticalContentsOnce) {
    std::string logo = "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 5000; ++i) logo.push_back(static_cast<char>((i * 7919) & 0xff));
    write("index.html", "<!doctype html><div id=\"root\"></div>");
    write("assets/index-a.js", std::string(100000, 'x') + "console;");
    write("assets/logo-notext-b.png", logo);
    write("logo.png", logo);
    write("app-icon.png", logo);
    write("assets/empty.txt", "");

    const auto table = tools::build_table(root);
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_EQ(table.files.size(), 6u);
    // Six files but four contents: the page, the script, the empty file and the logo, which is
    // stored once for its three paths.
    EXPECT_EQ(table.blobs.size(), 4u);
    EXPECT_TRUE(std::is_sorted(table.files.begin(), table.files.end(),
                               [](const auto& a, const auto& b) { return a.path < b.path; }));

    std::map<std::string, std::size_t> blob_of;
    for (const auto& file : table.files) {
        blob_of[file.path] = file.blob;
        const auto& built = table.blobs[file.blob];
        // The blob points into the table's own compressed string, so the table has to stay alive
        // while it is used.
        const embedded::Blob blob{built.compressed.data(), built.compressed.size(), built.original_size};
        const auto bytes = embedded::decompress(blob);
        ASSERT_TRUE(bytes) << file.path;
        // Table paths begin with a slash, the keys in `files` do not.
        EXPECT_EQ(bytes.value(), files.at(file.path.substr(1))) << file.path;
    }
    EXPECT_EQ(blob_of["/logo.png"], blob_of["/app-icon.png"]);
    EXPECT_EQ(blob_of["/logo.png"], blob_of["/assets/logo-notext-b.png"]);
    // 100,008 bytes, nearly all the same letter, have to shrink below 1,000, which shows that the
    // contents really are compressed.
    EXPECT_LT(table.blobs[blob_of["/assets/index-a.js"]].compressed.size(), 1000u);

    const std::string source = tools::render_cpp(table);
    // The generated source must refer to the shared blob by the same index as the table.
    EXPECT_NE(source.find("{\"/assets/logo-notext-b.png\", " + std::to_string(blob_of["/logo.png"]) + "}"),
              std::string::npos);
}

TEST_F(TempTree, DamagedBlobIsAnError) {
    write("index.html", "hello");
    const auto table = tools::build_table(root);
    std::string broken = table.blobs[0].compressed;
    // Damages the data in two ways: bits flipped in the middle here, and the last byte left out by
    // the shortened length below.
    broken[broken.size() / 2] ^= 0x55;
    const embedded::Blob blob{broken.data(), broken.size() - 1, table.blobs[0].original_size};
    EXPECT_FALSE(embedded::decompress(blob));
}

TEST(BuildTable, MissingDirectoryIsAnError) {
    EXPECT_FALSE(tools::build_table("/nonexistent/qurel/dist").error.empty());
}
