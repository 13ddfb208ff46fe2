/*
 * Declares the window object that gives the page bridge its window operations and receives the
 * signals of GTK and WebKit. The overrides are the calls coming in through bridge::WindowPort. The
 * static handlers have the plain C signatures that signals need and get the object back through
 * their last argument, self. Both sides meet in the private fields, which hold the widgets, the
 * last known window state and the ids of the close listeners.
 */
#pragma once

#include <memory>
#include <set>
#include <string>

#include "bridge/router.h"
#include "bridge/window_port.h"
#include "core/context.h"
#include "shell/gtk/bridge_transport.h"
#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

// The application's one window: a header-less window whose page fills it, with the close, minimise and
// zoom buttons drawn over the page's top-left corner.
class MainWindow final : public bridge::WindowPort {
public:
    MainWindow(GtkApplication* app, const AppContext& context, WebKitWebContext* web_context,
               bridge::Downloader downloader);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Lends the pointer without a reference. It is null once the window has been destroyed, so
    // code that runs late has to check it.
    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    void toggle_fullscreen();

    void start_dragging() override;
    void toggle_maximize() override;
    void set_fullscreen(bool on) override;
    void request_close() override;
    void destroy() override;
    bridge::WindowState state() const override;
    int listen_close_requested() override;
    bool unlisten_close_requested(int id) override;
    void show_message(const std::string& title, const std::string& text, std::function<void()> done) override;
    void ask_confirm(const std::string& title, const std::string& text, std::function<void(bool)> done) override;
    Result<bool> open_url(const std::string& url) override;
    void choose_save_path(const std::string& suggested_name, export_file::Format format,
                          std::function<void(std::optional<std::string>)> done) override;
    void print_to_pdf(const std::string& path, std::function<void(Result<bool>)> done) override;
    std::string shell_version() const override;

private:
    void build_window_buttons(GtkWidget* overlay, const WindowConfig& config);
    void connect_view_signals();
    void deliver_close_requested();
    void forget_page();
    void show_restart_notice();

    // GTK reads the result: TRUE stops the close here and the window stays, FALSE lets the default
    // handler destroy it.
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self);
    static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
    // WebKit takes the returned widget as the view for the new page; null means that no view is
    // opened.
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static void on_view_close(WebKitWebView*, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

    GtkWindow* window_ = nullptr;  // owned by GTK; null once destroyed
    WebKitWebView* view_ = nullptr;
    GtkWidget* buttons_ = nullptr;
    GObjectPtr<WebKitUserContentManager> content_;
    std::string title_;
    std::string entry_uri_;
    // When set, this makes the free function choose_save_path answer a path in this folder without
    // a dialog.
    std::optional<std::string> automation_save_folder_;
    bool restart_notice_open_ = false;
    GdkEventPtr last_press_;
    GdkWindowState window_state_ = GdkWindowState(0);
    std::set<int> close_listeners_;
    int next_listener_ = 1;
    std::unique_ptr<bridge::Router> router_;
    // Declared last, so it is destroyed first, while router_ and content_ still exist. Keep this
    // order when adding fields.
    std::unique_ptr<BridgeTransport> transport_;
};

}  // namespace qurel::shell::gtk
