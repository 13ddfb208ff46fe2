/*
 * Checks the table of interface files built into the program: how a request path finds its entry,
 * which content type its extension gives, and whether the compressed contents unpack correctly. An
 * entry holds a path and an index into a separate list of blobs, so several paths can share one
 * stored content. Most checks run on the real table and therefore depend on the interface that was
 * built in.
 */
#include "core/embedded_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace qurel::embedded;

TEST(ContentType, FollowsTheExtension) {
    struct Case {
        const char* path;
        const char* type;
    };
    // The last extension decides, as in pdf.worker.min-y.mjs. A dot in a directory name does not
    // count, so /dir.d/noext falls back to the generic type.
    const Case cases[] = {
        {"/index.html", "text/html"},          {"/assets/index-x.js", "text/javascript"},
        {"/assets/pdf.worker.min-y.mjs", "text/javascript"}, {"/assets/index-z.css", "text/css"},
        {"/logo.png", "image/png"},            {"/icon.svg", "image/svg+xml"},
        {"/f.woff2", "font/woff2"},            {"/m.json", "application/json"},
        {"/noext", "application/octet-stream"}, {"/dir.d/noext", "application/octet-stream"},
        {"/x.unknown", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

TEST(Lookup, ServesOnlyExactTableEntries) {
    const Table& table = interface_table();
    ASSERT_NE(lookup(table, "/index.html"), nullptr);
    const auto* index = lookup(table, "/index.html");
    // Query and fragment are cut off before the search, and an empty path or "/" means the index
    // page. Comparing pointers proves that it is the same entry.
    for (const char* path : {"/", "", "/index.html?x=1", "/index.html#top", "/?lang=zh", "/index.html?a=../b#c"})
        EXPECT_EQ(lookup(table, path), index) << path;
    // Paths are not decoded, normalised or case-folded, so every variant simply fails to match an
    // entry.
    for (const char* path : {"/../index.html", "/%2e%2e/index.html", "/assets/../index.html", "//index.html",
                             "index.html", "/INDEX.HTML", "/index.html/", "/index.html%00", "/etc/passwd",
                             "/../../../../etc/passwd", "/%2E%2E%2Fetc%2Fpasswd", "/./index.html", "/index.htm",
                             "/assets/", "/assets"})
        EXPECT_EQ(lookup(table, path), nullptr) << path;
}

TEST(InterfaceTable, EveryEntryDecompressesAndTheLogoIsStoredOnce) {
    const Table& table = interface_table();
    for (const auto& file : table.files) {
        // Asserted before the index is used, since an out-of-range blob would make the next line
        // read past the list.
        ASSERT_LT(file.blob, table.blobs.size());
        const auto bytes = decompress(table.blobs[file.blob]);
        ASSERT_TRUE(bytes) << file.path;
        EXPECT_EQ(bytes.value().size(), table.blobs[file.blob].original_size);
    }
    const auto index = decompress(table.blobs[lookup(table, "/index.html")->blob]);
    EXPECT_NE(index.value().find("<div id=\"root\">"), std::string::npos);

    const auto* logo = lookup(table, "/logo.png");
    const auto* icon = lookup(table, "/app-icon.png");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(logo->blob, icon->blob);
    // The brand image the interface imports (assets/logo-*.png) is the same bytes again.
    for (const auto& file : table.files)
        if (file.path.find("/assets/logo") == 0) EXPECT_EQ(file.blob, logo->blob) << file.path;
    // Identical contents are stored once: no two blobs hold the same bytes.
    std::set<std::string> contents;
    // insert() reports false in `second` when the same bytes are already in the set.
    for (const auto& blob : table.blobs) EXPECT_TRUE(contents.insert(decompress(blob).value()).second);
    // A PNG file starts with the byte 0x89 followed by these three letters.
    EXPECT_EQ(decompress(table.blobs[logo->blob]).value().substr(1, 3), "PNG");
}
