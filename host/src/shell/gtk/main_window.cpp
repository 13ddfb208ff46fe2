/*
 * Builds the application window, a web view that fills it with three round buttons floating on
 * top, and carries out what the page asks of the window. Page calls come in through the transport
 * and the router, which acts on this object; GTK and WebKit signals come in through static
 * handlers that get the object as their data pointer. The GTK window can go before this object
 * does: on_destroy then clears window_ and view_, and the operations on them check for that first.
 * Close subscriptions and pending answers last only as long as the page that made them.
 */
#include "shell/gtk/main_window.h"

#include <string_view>
#include <utility>

#include "shell/gtk/dialogs.h"
#include "shell/gtk/save_file.h"
#include "shell/gtk/web_context.h"

namespace qurel::shell::gtk {
namespace {

// The class names here must match those build_window_buttons puts on the box and on each button.
constexpr const char* kButtonStyle = R"CSS(
.qurel-window-buttons button {
  min-width: 12px; min-height: 12px; padding: 0; margin: 0;
  border-radius: 50%; border: 1px solid rgba(0, 0, 0, 0.14);
  background-image: none; box-shadow: none;
}
.qurel-window-buttons button.close { background-color: #ff5f57; }
.qurel-window-buttons button.minimise { background-color: #febc2e; }
.qurel-window-buttons button.zoom { background-color: #28c840; }
.qurel-window-buttons button:active { background-color: #9a9a9a; }
)CSS";

// Shown once the page has been loaded again after its web process died.
constexpr const char* kPageRestarted = "页面意外退出，已重新加载。";

bool navigation_allowed(std::string_view uri) {
    if (is_app_uri(uri)) return true;
    if (uri == "about:blank" || uri == "about:srcdoc") return true;
    const std::string blob_prefix = "blob:" + std::string(kAppOrigin) + "/";
    return uri.substr(0, blob_prefix.size()) == blob_prefix;
}

// The style applies to the whole screen, so it is added once per process however many windows are
// built. The screen keeps its own reference to the provider after the local one is released.
void install_button_style() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    auto provider = adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), kButtonStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

MainWindow::MainWindow(GtkApplication* app, const AppContext& context, WebKitWebContext* web_context,
                       bridge::Downloader downloader)
    : title_(context.product_name),
      entry_uri_(std::string(kAppOrigin) + context.window.entry_path),
      automation_save_folder_(context.automation_save_folder) {
    const WindowConfig& config = context.window;
    // A borrowed pointer: GTK owns top-level windows, and on_destroy clears this one when the
    // window goes.
    window_ = GTK_WINDOW(gtk_application_window_new(app));
    gtk_window_set_title(window_, config.title.c_str());
    gtk_window_set_default_size(window_, config.width, config.height);
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window_), FALSE);

    // A titlebar widget that is never shown: the window keeps client-side borders and resizing,
    // but has no title bar, so the page covers the whole window.
    GtkWidget* titlebar = gtk_event_box_new();
    // Keeps a gtk_widget_show_all on the window from revealing the bar.
    gtk_widget_set_no_show_all(titlebar, TRUE);
    gtk_window_set_titlebar(window_, titlebar);

    // The content manager and the transport must get the same key, because the transport refuses
    // any message that does not start with it.
    const std::string bridge_key = new_bridge_key();
    content_ = create_content_manager(context.service_base_url, bridge_key);
    view_ = WEBKIT_WEB_VIEW(create_web_view(web_context, content_.get(), context.automation));

    // The minimum is the page's, so it does not shrink by the client-side border.
    GtkWidget* overlay = gtk_overlay_new();
    gtk_widget_set_size_request(overlay, config.min_width, config.min_height);
    // The view is the overlay's main child and sets its size; the buttons added next float above
    // it and take no room from the page.
    gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
    build_window_buttons(overlay, config);
    gtk_container_add(GTK_CONTAINER(window_), overlay);

    // Built before the transport, which keeps a reference to the router and must therefore be gone
    // before it.
    router_ = std::make_unique<bridge::Router>(
        *this, bridge::AppInfo{context.product_name, context.version, context.identifier}, std::move(downloader));
    transport_ = std::make_unique<BridgeTransport>(content_.get(), view_, config.label, *router_, bridge_key);

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
    connect_view_signals();
    route_script_dialogs(view_, window_, context.product_name);

    gtk_widget_show(GTK_WIDGET(view_));
    gtk_widget_show(overlay);
    // Loading starts only after the handlers and the transport are in place, so the first page's
    // load events, policy decisions and bridge calls all find them.
    webkit_web_view_load_uri(view_, entry_uri_.c_str());
    gtk_window_present(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// The transport goes first, so no page message can reach the router while the window is torn down.
// If the user has already closed the window, window_ is null and nothing is destroyed twice.
MainWindow::~MainWindow() {
    transport_.reset();
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::build_window_buttons(GtkWidget* overlay, const WindowConfig& config) {
    install_button_style();
    buttons_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_style_context_add_class(gtk_widget_get_style_context(buttons_), "qurel-window-buttons");
    // Start alignment keeps the box at its natural size in the corner, offset by the configured
    // margins. With the default fill it would stretch over the page.
    gtk_widget_set_halign(buttons_, GTK_ALIGN_START);
    gtk_widget_set_valign(buttons_, GTK_ALIGN_START);
    gtk_widget_set_margin_start(buttons_, config.buttons_x);
    gtk_widget_set_margin_top(buttons_, config.buttons_y);

    // The lambdas below capture nothing, so they convert to plain function pointers that can be
    // stored on a widget.
    struct WindowButton {
        const char* style;
        const char* tooltip;
        void (*act)(MainWindow&);
    };
    static constexpr WindowButton kButtons[] = {
        {"close", "关闭", [](MainWindow& w) { w.request_close(); }},
        {"minimise", "最小化", [](MainWindow& w) { if (w.window_) gtk_window_iconify(w.window_); }},
        {"zoom", "缩放", [](MainWindow& w) { w.toggle_maximize(); }},
    };
    for (const WindowButton& kind : kButtons) {
        GtkWidget* button = gtk_button_new();
        gtk_widget_set_size_request(button, 12, 12);
        // A click on a button leaves the keyboard focus in the page.
        gtk_widget_set_can_focus(button, FALSE);
        gtk_widget_set_tooltip_text(button, kind.tooltip);
        gtk_style_context_add_class(gtk_widget_get_style_context(button), kind.style);
        // The action travels on the button itself, so one handler serves all three; it reads the
        // pointer back under this same name.
        g_object_set_data(G_OBJECT(button), "qurel-action", reinterpret_cast<gpointer>(kind.act));
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* b, gpointer self) {
                             auto act = reinterpret_cast<void (*)(MainWindow&)>(
                                 g_object_get_data(G_OBJECT(b), "qurel-action"));
                             act(*static_cast<MainWindow*>(self));
                         }),
                         this);
        gtk_box_pack_start(GTK_BOX(buttons_), button, FALSE, FALSE, 0);
        gtk_widget_show(button);
    }
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), buttons_);
    gtk_widget_show(buttons_);
}

void MainWindow::connect_view_signals() {
    // Connected handlers run before the view's own, so the press is stored before the page sees it
    // and can ask for a drag.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission_request), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    // Zoom stays at 100 %: the page lays itself out for the window, not for a zoomed view.
    g_signal_connect(view_, "notify::zoom-level", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer) {
                         // Setting the level raises this notification again; the comparison ends
                         // that second round, since the level is then 1.0.
                         if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
                     }),
                     nullptr);
}

// Goes by the state last reported in a window-state event, so a change made by the window manager
// counts too.
void MainWindow::toggle_fullscreen() { set_fullscreen(!(window_state_ & GDK_WINDOW_STATE_FULLSCREEN)); }

// The page's request arrives after the press event has been handled, while GTK needs that press's
// button, root position and time to begin a move. They come from the copy on_button_press keeps;
// before any press there is nothing to start from and the call does nothing.
void MainWindow::start_dragging() {
    if (!window_ || !last_press_) return;
    const GdkEventButton& press = last_press_->button;
    gtk_window_begin_move_drag(window_, static_cast<gint>(press.button), static_cast<gint>(press.x_root),
                               static_cast<gint>(press.y_root), press.time);
}

void MainWindow::toggle_maximize() {
    if (!window_) return;
    if (gtk_window_is_maximized(window_))
        gtk_window_unmaximize(window_);
    else
        gtk_window_maximize(window_);
}

// Only asks the window manager. window_state_ and the buttons follow when on_window_state hears of
// the change.
void MainWindow::set_fullscreen(bool on) {
    if (!window_) return;
    if (on)
        gtk_window_fullscreen(window_);
    else
        gtk_window_unfullscreen(window_);
}

// Sends the window a delete event, as the window manager's close does, so on_delete can still hold
// it back. destroy() gives no such chance.
void MainWindow::request_close() {
    if (window_) gtk_window_close(window_);
}

// Runs on_destroy, which clears window_, so a second call does nothing.
void MainWindow::destroy() {
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

bridge::WindowState MainWindow::state() const {
    bridge::WindowState s;
    // A closed window reports the default state. Past this check view_ is valid too, since both
    // are cleared together.
    if (!window_) return s;
    // The title can be null, which a std::string must not be assigned from.
    s.title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
    gtk_window_get_size(window_, &s.outer_width, &s.outer_height);
    gtk_window_get_position(window_, &s.outer_x, &s.outer_y);
    // With no title bar the page starts at the window's corner, so both positions are given as the
    // same.
    s.inner_x = s.outer_x;
    s.inner_y = s.outer_y;
    s.inner_width = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
    s.inner_height = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
    // The sizes above are in logical pixels: at a factor of 2, a width of 800 covers 1600 device
    // pixels.
    s.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    s.fullscreen = window_state_ & GDK_WINDOW_STATE_FULLSCREEN;
    s.maximized = window_state_ & GDK_WINDOW_STATE_MAXIMIZED;
    s.minimized = window_state_ & GDK_WINDOW_STATE_ICONIFIED;
    s.focused = gtk_window_is_active(window_);
    s.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    s.dark_theme = dark;
    return s;
}

// Ids are not reused when a page is forgotten, so a late unlisten from an old page cannot remove a
// newer page's subscription.
int MainWindow::listen_close_requested() {
    const int id = next_listener_++;
    close_listeners_.insert(id);
    return id;
}

// True only if the id was still subscribed; a second call with the same id gives false.
bool MainWindow::unlisten_close_requested(int id) { return close_listeners_.erase(id) > 0; }

void MainWindow::show_message(const std::string& title, const std::string& text, std::function<void()> done) {
    // The callback runs even without a window, so a caller waiting for it is not left hanging.
    if (!window_) return done();
    show_message_dialog(window_, title, text, std::move(done));
}

void MainWindow::ask_confirm(const std::string& title, const std::string& text, std::function<void(bool)> done) {
    // Without a window nobody can agree, so the answer is no.
    if (!window_) return done(false);
    show_confirm_dialog(window_, title, text, std::move(done));
}

Result<bool> MainWindow::open_url(const std::string& url) {
    GError* raw = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw);
    // Takes over the error at once, so both returns free it; on success it stays null.
    GErrorPtr error(raw);
    if (!ok) return Result<bool>::fail(std::string("cannot open ") + url + ": " + (error ? error->message : ""));
    return Result<bool>::ok(true);
}

void MainWindow::choose_save_path(const std::string& suggested_name, export_file::Format format,
                                  std::function<void(std::optional<std::string>)> done) {
    // No path is the answer when there is no window to put the chooser over.
    if (!window_) return done(std::nullopt);
    // The namespace is spelled out because this method's own name hides the free function.
    gtk::choose_save_path(window_, suggested_name, format, automation_save_folder_, std::move(done));
}

void MainWindow::print_to_pdf(const std::string& path, std::function<void(Result<bool>)> done) {
    if (!view_) return done(Result<bool>::fail("窗口已关闭"));
    print_view_to_pdf(view_, path, std::move(done));
}

// These calls report the WebKit library loaded at run time, which can be newer than the headers
// used for the build.
std::string MainWindow::shell_version() const {
    return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
           std::to_string(webkit_get_minor_version()) + "." + std::to_string(webkit_get_micro_version());
}

void MainWindow::deliver_close_requested() {
    for (int id : close_listeners_) {
        // For id 3 this calls __deliver(3, ...) in the page. The leading test makes the script do
        // nothing where the bridge object is absent.
        const std::string script = "window.__QUREL_BRIDGE__ && window.__QUREL_BRIDGE__.__deliver(" +
                                   std::to_string(id) + ", {event: 'window.close_requested'});";
        // The script runs in the web process and its result is ignored. Whatever the page does in
        // response comes back later through the main loop, so it cannot change the set during this
        // iteration.
        webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    // With no subscriber, FALSE lets GTK go on and destroy the window.
    if (self->close_listeners_.empty()) return FALSE;
    // Held: the page's window module destroys the window unless its handler holds the close back.
    self->deliver_close_requested();
    return TRUE;
}

void MainWindow::on_destroy(GtkWidget*, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    // Dropping the transport also drops its shared state, so answers still on their way find it
    // gone and are discarded.
    self->transport_.reset();
    self->window_ = nullptr;
    // The view is a child of the window and goes with it.
    self->view_ = nullptr;
}

gboolean MainWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    // The event carries the complete set of state flags, not just those that changed, so it
    // replaces the old value.
    self->window_state_ = event->new_window_state;
    gtk_widget_set_visible(self->buttons_, !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN));
    return FALSE;
}

gboolean MainWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    // The event belongs to GTK and is valid only during this call, hence the copy. Releases and
    // triple presses leave the stored press as it was.
    if (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS)
        self->last_press_.reset(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
    // FALSE passes the press on to the web view, so the page still gets its click.
    return FALSE;
}

// Only a committed load replaces the page: one that starts and then ends in a download or is stopped
// leaves the page running, with its subscriptions and calls still waiting for their answers.
void MainWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    if (event == WEBKIT_LOAD_COMMITTED) self->forget_page();
}

// Subscriptions and pending answers belong to the page that is going away.
void MainWindow::forget_page() {
    // Until the next page subscribes, on_delete finds the set empty and a close goes straight
    // through.
    close_listeners_.clear();
    // The transport is already gone if a signal arrives while the window is being destroyed.
    if (transport_) transport_->page_changed();
}

void MainWindow::show_restart_notice() {
    // One notice at a time: if the page dies again while the notice is open, no second one is
    // stacked on it. Dismissing it clears the flag.
    if (!window_ || restart_notice_open_) return;
    restart_notice_open_ = true;
    show_notice(window_, title_, kPageRestarted, [this] { restart_notice_open_ = false; });
}

gboolean MainWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto* action = webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // A request without an address is refused like a foreign one.
            if (uri && navigation_allowed(uri))
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            // Links and scripts that ask for a new window get none, whatever the address.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        default:
            // Other decisions, such as those on responses, are left to WebKit's default.
            return FALSE;
    }
}

gboolean MainWindow::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
    const char* uri = webkit_web_view_get_uri(view);
    const bool app_page = uri && is_app_uri(uri);
    // Covers camera and microphone capture and the listing of such devices. All other requests are
    // denied, as are these when the view shows no app page.
    const bool media = WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request);
    if (app_page && media)
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    // TRUE tells WebKit that the request has been answered here.
    return TRUE;
}

// Null means no view is created, so a page's attempt to open a window comes to nothing.
GtkWidget* MainWindow::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// When the page closes itself the window is destroyed directly, without passing through on_delete
// and its subscribers.
void MainWindow::on_view_close(WebKitWebView*, gpointer raw) { static_cast<MainWindow*>(raw)->destroy(); }

// The page died with its process (crash, out of memory): its close subscriptions would leave the close
// button dead and the window blank. Start the app page afresh, out of the full screen it may have asked
// for, and tell the user why it starts over.
void MainWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer raw) {
    auto* self = static_cast<MainWindow*>(raw);
    // Comes before the early return, so the close button works even when the page is not loaded
    // again.
    self->forget_page();
    // A process ended through WebKit's API did not crash, and without a view there is nothing to
    // load into.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !self->view_) return;
    // Once the window manager complies, on_window_state shows the window buttons again.
    self->set_fullscreen(false);
    webkit_web_view_load_uri(self->view_, self->entry_uri_.c_str());
    self->show_restart_notice();
}

}  // namespace qurel::shell::gtk
