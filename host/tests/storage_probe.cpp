// Desktop test probe: opens the application's own web context (persistent storage in the app's data
// directory, embedded files over qurel://localhost), runs one script in the app page, prints its result
// and exits. Started twice by the desktop tests to see what the storage keeps across a restart.
#include <iostream>
#include <string>

#include "core/embedded_files.h"
#include "core/page_policy.h"
#include "shell/gtk/bridge_transport.h"
#include "shell/gtk/web_context.h"

using namespace qurel::shell::gtk;

namespace {

struct Probe {
    WebKitWebView* view;
    std::string script;
    int status = 1;
};

void on_loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* probe = static_cast<Probe*>(data);
    webkit_web_view_evaluate_javascript(
        view, probe->script.c_str(), -1, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* probe = static_cast<Probe*>(data);
            GError* raw = nullptr;
            auto value = adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &raw));
            GErrorPtr error(raw);
            if (value) {
                GCharPtr text(jsc_value_to_string(value.get()));
                std::cout << text.get() << std::endl;
                probe->status = 0;
            } else {
                std::cerr << "script failed: " << (error ? error->message : "?") << std::endl;
            }
            gtk_main_quit();
        },
        probe);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qurel-storage-probe <script>\n";
        return 2;
    }
    gtk_init(&argc, &argv);
    auto context = create_web_context(Storage::Persistent, false, qurel::embedded::interface_table(),
                                      qurel::page_policy(std::nullopt));
    if (!context) {
        std::cerr << context.error() << std::endl;
        return 1;
    }
    auto content = create_content_manager(std::nullopt, new_bridge_key());
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* view = create_web_view(context.value().get(), content.get(), false);
    gtk_container_add(GTK_CONTAINER(window), view);
    Probe probe{WEBKIT_WEB_VIEW(view), argv[1]};
    g_signal_connect(view, "load-changed", G_CALLBACK(on_loaded), &probe);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "qurel://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    gtk_widget_destroy(window);
    return probe.status;
}
