/*
 * Feeds raw JSON messages to the router and checks both the reply and what reached the window.
 * RecordingWindow takes the window's place, noting the actions asked of it and answering dialogs
 * at once, and a lambda takes the downloader's place. The fixture's call sends one message under a
 * window label and insists on exactly one reply; refusal builds on it for messages that must fail.
 * As replies arrive before handle returns, a test can compare the recorded calls straight after a
 * message. The export tests also write real files in a temporary directory.
 */
#include "bridge/router.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qurel;
using namespace qurel::bridge;

namespace {

// Records what the router asks of the window.
class RecordingWindow : public WindowPort {
public:
    // Actions in the order they came. Reading the state or the version adds no entry, so an empty
    // list shows that a refused message had no effect on the window.
    std::vector<std::string> calls;
    void start_dragging() override { calls.push_back("start_dragging"); }
    void toggle_maximize() override { calls.push_back("toggle_maximize"); }
    void set_fullscreen(bool on) override { calls.push_back(on ? "fullscreen on" : "fullscreen off"); }
    void request_close() override { calls.push_back("request_close"); }
    void destroy() override { calls.push_back("destroy"); }
    WindowState state() const override {
        WindowState s;
        s.title = "知行岛";
        s.inner_width = 1200;
        s.inner_height = 760;
        return s;
    }
    // The fixed id lets a test follow it out through event.listen and back through event.unlisten;
    // another id is answered with false.
    int listen_close_requested() override { calls.push_back("listen"); return 7; }
    bool unlisten_close_requested(int id) override {
        calls.push_back("unlisten " + std::to_string(id));
        return id == 7;
    }
    // Runs done before returning, because the fixture reads the reply as soon as handle is back.
    void show_message(const std::string&, const std::string& text, std::function<void()> done) override {
        calls.push_back("message " + text);
        done();
    }
    // The user's answer is "no" here, which must reach the page as the value false and not as an
    // error.
    void ask_confirm(const std::string&, const std::string& text, std::function<void(bool)> done) override {
        calls.push_back("confirm " + text);
        done(false);
    }
    Result<bool> open_url(const std::string& url) override {
        calls.push_back("open " + url);
        return Result<bool>::ok(true);
    }
    std::string shell_version() const override { return "test"; }

    // The save dialog's answer: a path, or nothing for a cancelled dialog.
    std::optional<std::string> chosen_path;
    // Decides both what print_to_pdf writes and what it reports.
    Result<bool> print_result = Result<bool>::ok(true);
    void choose_save_path(const std::string& name, export_file::Format format,
                          std::function<void(std::optional<std::string>)> done) override {
        calls.push_back("save " + name + (format == export_file::Format::pdf ? " pdf" : " markdown"));
        done(chosen_path);
    }
    // Writes what a print leaves at the path: the whole PDF, or a part of it when the print fails.
    void print_to_pdf(const std::string& path, std::function<void(Result<bool>)> done) override {
        calls.push_back("print " + path);
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before done runs and may be moved or removed there.
        std::ofstream(path) << (print_result ? "%PDF new" : "%PDF half");
        done(print_result);
    }
};

class RouterTest : public ::testing::Test {
protected:
    RecordingWindow window;
    std::vector<std::string> downloads;
    // Declared after window and downloads, so that both exist before the router is built and
    // outlive it.
    Router router{window, AppInfo{"知行岛", "1.0.0", "com.qurel.interviewassistant.desktop"},
                  [this](std::string url, Reply reply) {
                      downloads.push_back(url);
                      reply(Result<Json>::ok("AAEC"));
                  }};

    // The callback writes to locals of this method, so the reply must come before handle returns.
    // The answer is optional because no Result exists until then.
    Result<Json> call(std::string_view message, std::string_view label = "main") {
        std::optional<Result<Json>> answer;
        int answers = 0;
        router.handle(label, message, [&](Result<Json> r) {
            ++answers;
            answer.emplace(std::move(r));
        });
        // Neither a missing reply nor a second one passes. With none, the failure "no answer" is
        // returned so that the test can go on.
        EXPECT_EQ(answers, 1) << message;
        return answer ? std::move(*answer) : Result<Json>::fail("no answer");
    }
    std::string refusal(std::string_view message, std::string_view label = "main") {
        auto r = call(message, label);
        EXPECT_FALSE(r) << message;
        // An unexpected success gives an empty text, since it has no error to read; comparisons
        // with the expected wording then fail as well.
        return r ? "" : r.error();
    }
};

}  // namespace

TEST_F(RouterTest, MalformedMessagesAreRefused) {
    // "[]" and "42" are valid JSON but not objects. The later entries show that cmd must be a
    // string and that args, when given, must be an object.
    for (const char* message : {"", "not json", "[]", "42", "{}", R"({"cmd": 5})", R"({"cmd": "app.name", "args": []})",
                                R"({"cmd": "app.name", "args": "x"})", R"({"cmd": "app.name")"})
        EXPECT_EQ(refusal(message), texts::kMalformedMessage) << message;
    // The filler alone is as long as the limit, so the wrapping pushes the message over it. The
    // JSON is otherwise well formed, which leaves the size as the reason for refusal.
    const std::string huge = R"({"cmd":"app.name","args":{"x":")" + std::string(kMaxMessageBytes, 'a') + "\"}}";
    EXPECT_EQ(refusal(huge), texts::kMessageTooLarge);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(RouterTest, AMessageWithANulIsRefusedNotRunUpToIt) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the bytes after the NUL; a plain C string would end there. In the first
    // two messages the part before the NUL is a complete command that would have run.
    for (const auto message : {R"({"cmd":"window.start_dragging"})" "\0"sv,
                               R"({"cmd":"window.start_dragging"})" "\0rest"sv,
                               R"({"cmd":"window.start_dragging",)" "\0" R"("args":{}})"sv})
        EXPECT_EQ(refusal(message), texts::kMalformedMessage);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(call(R"({"cmd":"window.title","args":{"text":"a\u0000b"}})").value(), "知行岛");
}

TEST_F(RouterTest, DeeplyNestedArgumentsAreReadWithoutExhaustingTheStack) {
    // Two runs of 100,000 brackets make over 200,000 bytes, which must stay within
    // kMaxMessageBytes for the first message to be accepted. The same nesting as the value of cmd
    // is refused for not being a string.
    const std::size_t depth = 100'000;
    const std::string message =
        R"({"cmd":"window.start_dragging","args":{"v":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    EXPECT_TRUE(call(message));
    EXPECT_EQ(refusal(R"({"cmd":)" + std::string(depth, '[') + std::string(depth, ']') + "}"), texts::kMalformedMessage);
}

TEST_F(RouterTest, UnknownCommandsAreNotFoundAndWithheldOnesNotAllowed) {
    // An unknown name is "not found"; a known one is "not allowed" if it is withheld or if the
    // label has no grant. The last call repeats the refused drag from "content-1" to show that the
    // label made the difference.
    EXPECT_NE(refusal(R"({"cmd":"window.fly_away"})").find("not found"), std::string::npos);
    const auto title = refusal(R"({"cmd":"window.set_title","args":{"title":"x"}})");
    EXPECT_NE(title.find("not allowed"), std::string::npos);
    EXPECT_NE(refusal(R"({"cmd":"window.start_dragging"})", "settings").find("not allowed"), std::string::npos);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(call(R"({"cmd":"window.start_dragging"})", "content-1"));
}

TEST_F(RouterTest, DownloadNeedsATextUrlBeforeAnythingRuns) {
    for (const char* message : {R"({"cmd":"download_remote_file"})", R"({"cmd":"download_remote_file","args":{}})",
                                R"({"cmd":"download_remote_file","args":{"url":5}})",
                                R"({"cmd":"download_remote_file","args":{"url":null}})",
                                R"({"cmd":"download_remote_file","args":{"url":["http://x"]}})"}) {
        const auto text = refusal(message);
        EXPECT_NE(text.find("`url`"), std::string::npos) << message;
    }
    EXPECT_TRUE(downloads.empty());
    // The label "anything" has no shell grants, yet the download runs. The address is handed on
    // exactly as sent, with its blanks and capitals.
    const auto ok = call(R"({"cmd":"download_remote_file","args":{"url":" HTTP://x "}})", "anything");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.value(), "AAEC");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0], " HTTP://x ");
}

TEST_F(RouterTest, WindowOperationsReachTheWindow) {
    EXPECT_TRUE(call(R"({"cmd":"window.set_fullscreen","args":{"fullscreen":true}})"));
    EXPECT_NE(refusal(R"({"cmd":"window.set_fullscreen","args":{"fullscreen":"yes"}})").find("fullscreen"),
              std::string::npos);
    EXPECT_TRUE(call(R"({"cmd":"window.toggle_maximize"})"));
    EXPECT_EQ(call(R"({"cmd":"event.listen","args":{"event":"window.close_requested"}})").value(), 7);
    EXPECT_EQ(call(R"({"cmd":"event.unlisten","args":{"id":7}})").value(), true);
    EXPECT_FALSE(call(R"({"cmd":"event.listen","args":{"event":"something.else"}})"));
    EXPECT_TRUE(call(R"({"cmd":"window.close"})"));
    EXPECT_TRUE(call(R"({"cmd":"window.destroy"})"));
    // The non-boolean fullscreen value and the unknown event left no entry, so both were refused
    // before the window was asked.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen on", "toggle_maximize", "listen", "unlisten 7",
                                                      "request_close", "destroy"}));
    EXPECT_EQ(call(R"({"cmd":"window.title"})").value(), "知行岛");
    EXPECT_EQ(call(R"({"cmd":"window.inner_size"})").value(), (Json{{"width", 1200}, {"height", 760}}));
    // A third kind of refusal: the main window gets "not supported" here, neither "not found" nor
    // "not allowed".
    EXPECT_NE(refusal(R"({"cmd":"window.cursor_position"})").find("not supported"), std::string::npos);
}

TEST_F(RouterTest, DialogsAndLinks) {
    EXPECT_EQ(call(R"({"cmd":"dialog.confirm","args":{"message":"确定删除该记录吗？"}})").value(), false);
    EXPECT_TRUE(call(R"({"cmd":"dialog.message","args":{"message":"好"}})"));
    EXPECT_FALSE(call(R"({"cmd":"dialog.message","args":{}})"));
    EXPECT_TRUE(call(R"({"cmd":"opener.open_url","args":{"url":"mailto:a@b.c"}})"));
    // Other schemes are refused, and so is an http address without a host. The list of calls below
    // shows that none of these reached the window, while the mailto link did.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "qurel://localhost/", "http://"})
        EXPECT_FALSE(call(std::string(R"({"cmd":"opener.open_url","args":{"url":")") + url + "\"}}")) << url;
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"confirm 确定删除该记录吗？", "message 好", "open mailto:a@b.c"}));
}

namespace {

// The arguments go in as raw JSON text, so a test can also send values of the wrong type.
std::string export_call(const std::string& args) { return R"({"cmd":"export_review","args":)" + args + "}"; }

// A file that cannot be opened reads as empty text, so a comparison with expected content fails.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(RouterTest, ExportIsForTheMainWindowOnly) {
    const std::string args = R"({"format":"markdown","file_name":"复盘.md","content":"x"})";
    // "content-1" may use the ordinary window operations but not this one, and "Main" fails on its
    // capital.
    for (const char* label : {"content-1", "settings", "", "Main"})
        EXPECT_NE(refusal(export_call(args), label).find("not allowed"), std::string::npos) << label;
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(RouterTest, ExportRefusesBadArgumentsBeforeAnyDialog) {
    struct Case {
        const char* args;
        const char* names;
    };
    // Each row expects the refusal to name the argument at fault. Names such as "../" or control
    // characters around a slash are given but leave nothing usable after cleaning. Markdown needs
    // its content as a string; the PDF rows fail on the name without any content being asked for.
    const Case cases[] = {
        {R"({"file_name":"复盘.pdf"})", "`format`"},
        {R"({"format":"docx","file_name":"复盘.docx"})", "`format`"},
        {R"({"format":"pdf"})", "`file_name`"},
        {R"({"format":"pdf","file_name":7})", "`file_name`"},
        {R"({"format":"pdf","file_name":"../"})", "`file_name`"},
        {R"({"format":"pdf","file_name":"\u0001/\u0002"})", "`file_name`"},
        {R"({"format":"markdown","file_name":".."})", "`file_name`"},
        {R"({"format":"markdown","file_name":"复盘.md"})", "`content`"},
        {R"({"format":"markdown","file_name":"复盘.md","content":["x"]})", "`content`"},
    };
    for (const auto& c : cases) EXPECT_NE(refusal(export_call(c.args)).find(c.names), std::string::npos) << c.args;
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(RouterTest, ExportOffersTheCleanedNameAndACancelIsNoError) {
    // The slash becomes a hyphen, the line break is dropped and the missing ".pdf" is added, so
    // the dialog offers "面试复盘-前端2026.pdf". With chosen_path unset the dialog counts as cancelled:
    // a successful reply without a path.
    const auto answer = call(export_call(R"({"format":"pdf","file_name":"面试复盘/前端\n2026"})"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer.value(), (Json{{"saved", false}}));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"save 面试复盘-前端2026.pdf pdf"}));
}

TEST_F(RouterTest, ExportWritesOnlyWhereTheUserChose) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("qurel-router-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string chosen = (dir / "我的复盘.md").string();
    window.chosen_path = chosen;
    const auto saved = call(export_call(R"({"format":"markdown","file_name":"复盘.md","content":"# 面试复盘\n"})"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), (Json{{"saved", true}, {"path", chosen}}));
    EXPECT_EQ(read_text(chosen), "# 面试复盘\n");
    // The requested name is only a proposal; nothing may be written under it when the user picks
    // another.
    EXPECT_FALSE(std::filesystem::exists(dir / "复盘.md"));

    // The folder "gone" does not exist, so the write has to fail and the reply must say so.
    window.chosen_path = (dir / "gone" / "复盘.md").string();
    const auto failed = refusal(export_call(R"({"format":"markdown","file_name":"复盘.md","content":"x"})"));
    EXPECT_NE(failed.find("无法写入"), std::string::npos);

    const auto pdf = dir / "复盘.pdf";
    window.chosen_path = pdf.string();
    // The content argument plays no part for a PDF: the file holds what the print produced.
    EXPECT_EQ(call(export_call(R"({"format":"pdf","file_name":"复盘.pdf","content":"ignored"})")).value(),
              (Json{{"saved", true}, {"path", pdf.string()}}));
    EXPECT_EQ(read_text(pdf.string()), "%PDF new");
    // The print goes beside the chosen file; a failed one leaves the file there as it was, and nothing else.
    EXPECT_TRUE(window.calls.back().starts_with("print " + (dir / ".复盘.pdf.").string()));
    // The print still writes "%PDF half" before it reports failure, so the router has a partial
    // file to clear away while the earlier PDF stays.
    window.print_result = Result<bool>::fail("无法生成 PDF（磁盘已满）");
    EXPECT_EQ(refusal(export_call(R"({"format":"pdf","file_name":"复盘.pdf"})")), "无法生成 PDF（磁盘已满）");
    EXPECT_EQ(read_text(pdf.string()), "%PDF new");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted before comparing. A forgotten
    // partial file would show up as a third name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"复盘.pdf", "我的复盘.md"}));
    std::filesystem::remove_all(dir);
}
