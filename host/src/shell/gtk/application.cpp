#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/identity.h"
#include "core/page_policy.h"
#include "shell/gtk/main_window.h"
#include "shell/gtk/web_context.h"
#include "shell/shell.h"

namespace qurel::shell {
namespace {

using gtk::GObjectPtr;

struct Session {
    const AppContext& context;
    bridge::Downloader downloader;
    GObjectPtr<WebKitWebContext> web_context;
    std::unique_ptr<gtk::MainWindow> window;
    std::optional<std::string> failure;
};

void add_action(GActionMap* map, const char* name, void (*run)(Session&), Session& session) {
    auto action = gtk::adopt(g_simple_action_new(name, nullptr));
    g_signal_connect(action.get(), "activate", G_CALLBACK(+[](GSimpleAction* a, GVariant*, gpointer data) {
                         auto fn = reinterpret_cast<void (*)(Session&)>(g_object_get_data(G_OBJECT(a), "qurel-run"));
                         fn(*static_cast<Session*>(data));
                     }),
                     &session);
    g_object_set_data(G_OBJECT(action.get()), "qurel-run", reinterpret_cast<gpointer>(run));
    g_action_map_add_action(map, G_ACTION(action.get()));
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* automation, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, session.context.product_name.c_str());
    webkit_application_info_set_version(info, 1, 0, 0);
    webkit_automation_session_set_application_info(automation, info);
    webkit_application_info_unref(info);
    g_signal_connect(automation, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) {
                         auto& s = *static_cast<Session*>(data);
                         return s.window ? s.window->view() : nullptr;
                     }),
                     &session);
}

void on_activate(GtkApplication* app, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    if (session.window) return gtk_window_present(session.window->window());

    const auto storage = session.context.automation ? gtk::Storage::Ephemeral : gtk::Storage::Persistent;
    auto web_context = gtk::create_web_context(storage, session.context.automation, *session.context.files,
                                               page_policy(session.context.service_base_url));
    if (!web_context) {
        session.failure = web_context.error();
        return g_application_quit(G_APPLICATION(app));
    }
    session.web_context = std::move(web_context).value();
    if (session.context.automation)
        g_signal_connect(session.web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &session);

    session.window =
        std::make_unique<gtk::MainWindow>(app, session.context, session.web_context.get(), session.downloader);

    // Standard shortcuts: quit, close the window (through the close-request protocol), full screen.
    // Edit shortcuts are the web view's own, inside text fields.
    add_action(G_ACTION_MAP(app), "quit", [](Session&) { g_application_quit(g_application_get_default()); }, session);
    add_action(G_ACTION_MAP(app), "close-window", [](Session& s) { if (s.window) s.window->request_close(); }, session);
    add_action(G_ACTION_MAP(app), "fullscreen", [](Session& s) { if (s.window) s.window->toggle_fullscreen(); },
               session);
    const char* quit[] = {"<Control>q", nullptr};
    const char* close[] = {"<Control>w", nullptr};
    const char* fullscreen[] = {"F11", nullptr};
    gtk_application_set_accels_for_action(app, "app.quit", quit);
    gtk_application_set_accels_for_action(app, "app.close-window", close);
    gtk_application_set_accels_for_action(app, "app.fullscreen", fullscreen);
}

// One window per user session: a second start asks the running instance to raise its window (its
// "activate") and leaves. A WebDriver start needs a window of its own, so with another instance already
// running it stays outside that uniqueness instead of handing its start over.
GObjectPtr<GtkApplication> unique_application(const AppContext& context) {
    auto app = gtk::adopt(gtk_application_new(context.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    if (!context.automation) return app;
    if (g_application_register(G_APPLICATION(app.get()), nullptr, nullptr) &&
        !g_application_get_is_remote(G_APPLICATION(app.get())))
        return app;
    return gtk::adopt(gtk_application_new(context.identifier.c_str(), G_APPLICATION_NON_UNIQUE));
}

}  // namespace

Result<int> run_application(const AppContext& context, bridge::Downloader downloader) {
    // The web process inherits this. Its optimizing JavaScript compiler keeps what it compiles for the
    // whole session, and our pages gain nothing a user sees from it: measured, 25 MiB less over a long
    // session and PDF reading a fifth slower. A value already in the environment wins.
    g_setenv("JSC_useDFGJIT", "false", FALSE);
    g_set_prgname(identity::kPackageName);
    g_set_application_name(context.product_name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) return Result<int>::fail("cannot open the display");

    Session session{context, std::move(downloader), nullptr, nullptr, std::nullopt};
    auto app = unique_application(context);
    g_signal_connect(app.get(), "activate", G_CALLBACK(on_activate), &session);
    const int status = g_application_run(G_APPLICATION(app.get()), 0, nullptr);
    if (session.failure) return Result<int>::fail(*session.failure);
    return Result<int>::ok(status);
}

}  // namespace qurel::shell
