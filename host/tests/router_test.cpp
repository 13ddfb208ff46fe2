#include "bridge/router.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace qurel;
using namespace qurel::bridge;

namespace {

// Records what the router asks of the window.
class RecordingWindow : public WindowPort {
public:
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
    int listen_close_requested() override { calls.push_back("listen"); return 7; }
    bool unlisten_close_requested(int id) override {
        calls.push_back("unlisten " + std::to_string(id));
        return id == 7;
    }
    void show_message(const std::string&, const std::string& text, std::function<void()> done) override {
        calls.push_back("message " + text);
        done();
    }
    void ask_confirm(const std::string&, const std::string& text, std::function<void(bool)> done) override {
        calls.push_back("confirm " + text);
        done(false);
    }
    Result<bool> open_url(const std::string& url) override {
        calls.push_back("open " + url);
        return Result<bool>::ok(true);
    }
    std::string shell_version() const override { return "test"; }
};

class RouterTest : public ::testing::Test {
protected:
    RecordingWindow window;
    std::vector<std::string> downloads;
    Router router{window, AppInfo{"知行岛", "1.0.0", "com.qurel.interviewassistant.desktop"},
                  [this](std::string url, Reply reply) {
                      downloads.push_back(url);
                      reply(Result<Json>::ok("AAEC"));
                  }};

    Result<Json> call(std::string_view message, std::string_view label = "main") {
        std::optional<Result<Json>> answer;
        int answers = 0;
        router.handle(label, message, [&](Result<Json> r) {
            ++answers;
            answer.emplace(std::move(r));
        });
        EXPECT_EQ(answers, 1) << message;
        return answer ? std::move(*answer) : Result<Json>::fail("no answer");
    }
    std::string refusal(std::string_view message, std::string_view label = "main") {
        auto r = call(message, label);
        EXPECT_FALSE(r) << message;
        return r ? "" : r.error();
    }
};

}  // namespace

TEST_F(RouterTest, MalformedMessagesAreRefused) {
    for (const char* message : {"", "not json", "[]", "42", "{}", R"({"cmd": 5})", R"({"cmd": "app.name", "args": []})",
                                R"({"cmd": "app.name", "args": "x"})", R"({"cmd": "app.name")"})
        EXPECT_EQ(refusal(message), texts::kMalformedMessage) << message;
    const std::string huge = R"({"cmd":"app.name","args":{"x":")" + std::string(kMaxMessageBytes, 'a') + "\"}}";
    EXPECT_EQ(refusal(huge), texts::kMessageTooLarge);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(RouterTest, UnknownCommandsAreNotFoundAndWithheldOnesNotAllowed) {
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
    EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen on", "toggle_maximize", "listen", "unlisten 7",
                                                      "request_close", "destroy"}));
    EXPECT_EQ(call(R"({"cmd":"window.title"})").value(), "知行岛");
    EXPECT_EQ(call(R"({"cmd":"window.inner_size"})").value(), (Json{{"width", 1200}, {"height", 760}}));
    EXPECT_NE(refusal(R"({"cmd":"window.cursor_position"})").find("not supported"), std::string::npos);
}

TEST_F(RouterTest, DialogsAndLinks) {
    EXPECT_EQ(call(R"({"cmd":"dialog.confirm","args":{"message":"确定删除该记录吗？"}})").value(), false);
    EXPECT_TRUE(call(R"({"cmd":"dialog.message","args":{"message":"好"}})"));
    EXPECT_FALSE(call(R"({"cmd":"dialog.message","args":{}})"));
    EXPECT_TRUE(call(R"({"cmd":"opener.open_url","args":{"url":"mailto:a@b.c"}})"));
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "qurel://localhost/", "http://"})
        EXPECT_FALSE(call(std::string(R"({"cmd":"opener.open_url","args":{"url":")") + url + "\"}}")) << url;
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"confirm 确定删除该记录吗？", "message 好", "open mailto:a@b.c"}));
}
