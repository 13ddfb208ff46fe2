/*
 * Shows GTK message dialogs without blocking the caller and passes the user's choice to a
 * callback. The public show functions go through show_dialog and differ in whether there is a
 * Cancel button and whether the dialog is modal. Page alerts and confirms take the same path, with
 * a reference held on WebKit's dialog object until the answer closes it. Callbacks and routes
 * belong to their signal connections, which free them when the widget goes.
 */
#include "shell/gtk/dialogs.h"

#include <memory>
#include <utility>

namespace qurel::shell::gtk {
namespace {

using Answer = std::function<void(bool)>;

// If the parent window is destroyed first, the dialog goes with it without a response, so the
// answer is freed and never run.
void show_dialog(GtkWindow* parent, const std::string& title, const std::string& text, bool with_cancel,
                 Answer answer, bool modal = true) {
    const auto flags = modal ? GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT : GTK_DIALOG_DESTROY_WITH_PARENT;
    // The text goes in as an argument to "%s", so a percent sign in it, as in "50% done", is shown
    // and not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(flags),
                                               with_cancel ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    if (with_cancel) gtk_dialog_add_button(GTK_DIALOG(dialog), "取消", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    auto owned = std::make_unique<Answer>(std::move(answer));
    g_signal_connect_data(
        dialog, "response",
        G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
            auto& callback = *static_cast<Answer*>(data);
            // Destroying the dialog frees this callback, so take it first.
            Answer run = std::move(callback);
            gtk_widget_destroy(GTK_WIDGET(d));
            // Only the OK button counts as yes: Cancel, Escape and closing the dialog all arrive
            // as other responses and give false.
            if (run) run(response == GTK_RESPONSE_OK);
        }),
        owned.release(), [](gpointer data, GClosure*) { delete static_cast<Answer*>(data); }, G_CONNECT_DEFAULT);
    gtk_widget_show(dialog);
}

struct ScriptDialogRoute {
    // Borrowed, so the window has to outlive the view's signal connection.
    GtkWindow* parent;
    std::string title;
};

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
    if (webkit_web_view_is_controlled_by_automation(view)) return FALSE;
    const auto type = webkit_script_dialog_get_dialog_type(dialog);
    // Other kinds, such as prompt(), need more than a yes or no and are left to WebKit's own
    // handling.
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    const auto& route = *static_cast<ScriptDialogRoute*>(data);
    // The handler returns before the user answers, so a reference of our own keeps the script
    // dialog alive until then.
    auto held = std::make_shared<ScriptDialogPtr>(webkit_script_dialog_ref(dialog));
    show_dialog(route.parent, route.title, webkit_script_dialog_get_message(dialog),
                type == WEBKIT_SCRIPT_DIALOG_CONFIRM, [held, type](bool ok) {
                    // The result has to be set before the close, which lets the page's script go
                    // on, and it applies to confirm dialogs only.
                    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(held->get(), ok);
                    webkit_script_dialog_close(held->get());
                });
    return TRUE;
}

}  // namespace

void show_message_dialog(GtkWindow* parent, const std::string& title, const std::string& text,
                         std::function<void()> done) {
    show_dialog(parent, title, text, false, [done = std::move(done)](bool) { done(); });
}

void show_notice(GtkWindow* parent, const std::string& title, const std::string& text, std::function<void()> closed) {
    // The last argument makes the dialog non-modal.
    show_dialog(parent, title, text, false, [closed = std::move(closed)](bool) { closed(); }, false);
}

void show_confirm_dialog(GtkWindow* parent, const std::string& title, const std::string& text,
                         std::function<void(bool)> done) {
    show_dialog(parent, title, text, true, std::move(done));
}

void route_script_dialogs(WebKitWebView* view, GtkWindow* parent, std::string title) {
    auto route = std::make_unique<ScriptDialogRoute>(ScriptDialogRoute{parent, std::move(title)});
    g_signal_connect_data(view, "script-dialog", G_CALLBACK(on_script_dialog), route.release(),
                          [](gpointer data, GClosure*) { delete static_cast<ScriptDialogRoute*>(data); },
                          G_CONNECT_DEFAULT);
}

}  // namespace qurel::shell::gtk
