#include "core/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace qurel;
using export_file::Format;

TEST(CleanName, SeparatorsControlsAndDotsNeverReachTheFileSystem) {
    struct Case {
        std::string given;
        Format format;
        std::string cleaned;
    };
    const Case cases[] = {
        {"面试复盘-高级前端工程师-2026-12-15.pdf", Format::pdf, "面试复盘-高级前端工程师-2026-12-15.pdf"},
        {"面试复盘-高级前端工程师-2026-12-15", Format::pdf, "面试复盘-高级前端工程师-2026-12-15.pdf"},
        {"复盘.PDF", Format::pdf, "复盘.pdf"},
        {"复盘.pdf", Format::markdown, "复盘.pdf.md"},
        {"../../etc/passwd", Format::markdown, "-..-etc-passwd.md"},
        {"C:\\Users\\x\\复盘.md", Format::markdown, "C:-Users-x-复盘.md"},
        {"前端/后端", Format::pdf, "前端-后端.pdf"},
        {"复\n盘\t\x01\x7f", Format::pdf, "复盘.pdf"},
        {"  ..隐藏", Format::markdown, "隐藏.md"},
        {"名字. . ", Format::pdf, "名字.pdf"},
    };
    for (const auto& c : cases) {
        const auto cleaned = export_file::clean_name(c.given, c.format);
        ASSERT_TRUE(cleaned) << c.given;
        EXPECT_EQ(cleaned.value(), c.cleaned) << c.given;
    }
}

TEST(CleanName, NothingLeftIsRefused) {
    for (const char* name : {"", "   ", "..", "../", "/", "\x01\x02", ". . .", "--"})
        EXPECT_FALSE(export_file::clean_name(name, Format::pdf)) << name;
}

TEST(CleanName, LongNamesAreCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "复";  // 300 bytes
    const auto cleaned = export_file::clean_name(name, Format::markdown);
    ASSERT_TRUE(cleaned);
    const std::string& text = cleaned.value();
    EXPECT_LE(text.size(), 203u);
    EXPECT_EQ(text.substr(text.size() - 3), ".md");
    EXPECT_EQ((text.size() - 3) % 3, 0u) << "a character was split";
}

TEST(WriteText, WritesTheWholeTextOrSaysWhyNot) {
    const auto dir = std::filesystem::temp_directory_path() / ("qurel-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "复盘.md").string();
    ASSERT_TRUE(export_file::write_text(path, "# 面试复盘\n"));
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "# 面试复盘\n");

    const auto missing = export_file::write_text((dir / "no-such-folder" / "x.md").string(), "x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("无法写入"), std::string::npos);
    EXPECT_NE(missing.error().find("No such file"), std::string::npos);
    std::filesystem::remove_all(dir);
}
