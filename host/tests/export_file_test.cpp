/*
 * Tests the two steps of saving an export: turning a proposed title into a usable file name, and
 * writing the text to disk. Names are checked for separators, control characters, dots, extension
 * and length. Writing is checked for the error text and for leaving the old file intact when an
 * overwrite fails, which is provoked by lowering the process's file size limit.
 */
#include "core/export_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace qurel;
using export_file::Format;

TEST(CleanName, SeparatorsControlsAndDotsNeverReachTheFileSystem) {
    struct Case {
        std::string given;
        Format format;
        std::string cleaned;
    };
    // Separators become dashes and leading dots and spaces are dropped: "../../etc/passwd" turns
    // into "..-..-etc-passwd", then "-..-etc-passwd", then gains ".md". An extension that already
    // fits the format is not doubled, whatever its case, while one of another format stays as part
    // of the name.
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
    // A name that comes down to dashes counts as empty too: "../" loses its dots and leaves a
    // single "-".
    for (const char* name : {"", "   ", "..", "../", "/", "\x01\x02", ". . .", "--"})
        EXPECT_FALSE(export_file::clean_name(name, Format::pdf)) << name;
}

TEST(CleanName, LongNamesAreCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "复";  // 300 bytes
    const auto cleaned = export_file::clean_name(name, Format::markdown);
    ASSERT_TRUE(cleaned);
    const std::string& text = cleaned.value();
    // 200 bytes for the name plus 3 for ".md".
    EXPECT_LE(text.size(), 203u);
    EXPECT_EQ(text.substr(text.size() - 3), ".md");
    // Each character here takes 3 bytes, so the name without its extension must be a multiple of
    // 3. A plain cut at 200 would leave 2 bytes of a broken character.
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
    // The message must carry both the program's own wording and the system's reason.
    EXPECT_NE(missing.error().find("无法写入"), std::string::npos);
    EXPECT_NE(missing.error().find("No such file"), std::string::npos);
    std::filesystem::remove_all(dir);
}

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // Directory order is unspecified, so comparing the result with a list is reliable for a single
    // entry, as the tests here expect.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// While alive, no file of this process may grow past `bytes` (the write fails with EFBIG, even as root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that can
        // be tested.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Lowering just the soft limit leaves the hard one alone, so the destructor can raise it
        // again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

}  // namespace

TEST(WriteText, AFailedOverwriteKeepsTheOldFileAndLeavesNothingBehind) {
    const auto dir = std::filesystem::temp_directory_path() / ("qurel-export-keep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "面试复盘-前端-2026-12-15.md";
    const std::string old_text = "# 旧的复盘\n";
    ASSERT_TRUE(export_file::write_text(path.string(), old_text));
    ::chmod(path.c_str(), 0640);

    {
        // The limit ends with this block; the successful overwrite further down would fail under
        // it.
        const FileSizeLimit limit(4);
        const auto failed = export_file::write_text(path.string(), std::string(4096, 'x'));
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find("无法写入 " + path.string() + "（"), std::string::npos) << failed.error();
    }
    EXPECT_EQ(read_file(path), old_text);
    // The target is the sole entry, so the failed write has left no partial or temporary file
    // beside it.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{path.filename().string()});

    // A write that succeeds replaces the text, keeps the file's permissions and leaves no temporary file.
    ASSERT_TRUE(export_file::write_text(path.string(), "# 新的复盘\n"));
    EXPECT_EQ(read_file(path), "# 新的复盘\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{path.filename().string()});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mode set by chmod before the overwrites must survive the replacement; the mask drops the
    // file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::filesystem::remove_all(dir);
}
