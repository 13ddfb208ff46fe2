/*
 * Finds a path for an export and prints a web view into a PDF, both without blocking the event
 * loop. Each entry point starts a GTK operation and reports through its done callback, usually
 * after the function has returned; an automation folder or an unusable path is answered at once.
 * What must survive the wait sits in a small heap struct whose ownership passes through a
 * callback's data pointer and is taken back by the last callback. Printing is a chain: path to
 * URI, search for the file printer, then a WebKit print operation with that printer's name.
 */
#include "shell/gtk/save_file.h"

#include <gtk/gtkunixprint.h>

#include <memory>
#include <utility>

namespace qurel::shell::gtk {
namespace {

using PathAnswer = std::function<void(std::optional<std::string>)>;

// Keeps the chooser alive while it is on screen: a native chooser is not a widget, and GTK holds
// no reference for the caller.
struct SaveRequest {
    GObjectPtr<GtkFileChooserNative> chooser;
    PathAnswer done;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Takes back the ownership released in choose_save_path, so this handler may run only once for
    // each request. Chooser and callback are freed on return.
    std::unique_ptr<SaveRequest> request(static_cast<SaveRequest*>(data));
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        // A choice without a local file name gives null and leaves the path empty, which the
        // caller sees as a cancel.
        if (chosen) path = chosen.get();
    }
    // Closes the dialog before the answer goes out, so that done may open another window. The
    // request's reference keeps the object valid until the handler ends.
    gtk_native_dialog_destroy(dialog);
    request->done(std::move(path));
}

const char* default_folder() {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    // Both strings belong to GLib and must not be freed. The documents entry is null when the user
    // has no such folder configured.
    return documents ? documents : g_get_home_dir();
}

// Lives from print_with until after the "finished" signal. An empty failure means success, while a
// failure holding an empty string is still a failure.
struct PrintJob {
    GObjectPtr<WebKitPrintOperation> operation;
    std::function<void(Result<bool>)> done;
    std::optional<std::string> failure;
};

// GTK names its file printer in the desktop's language ("Print to File", "打印到文件", ...), and WebKit
// looks the printer up by that name: the printer is found by the backend that provides it instead.
bool is_file_printer(GtkPrinter* printer) {
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    // Compares the type by name because GTK's public headers offer no type macro for this backend.
    return backend && g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
}

struct PrinterSearch {
    std::function<void(std::optional<std::string>)> found;
    std::optional<std::string> name;
};

// Answers the file printer's name, or nothing when GTK offers none, once the enumeration has ended.
void find_file_printer(std::function<void(std::optional<std::string>)> found) {
    auto search = std::make_unique<PrinterSearch>(PrinterSearch{std::move(found), {}});
    // The last argument, FALSE, asks GTK not to wait for the list. The second callback is the
    // destroy notification, which runs when the enumeration is over, whether or not a printer
    // matched, so found is called once in either case.
    gtk_enumerate_printers(
        +[](GtkPrinter* printer, gpointer data) -> gboolean {
            // FALSE moves on to the next printer; TRUE below ends the enumeration at the first
            // match.
            if (!is_file_printer(printer)) return FALSE;
            static_cast<PrinterSearch*>(data)->name = gtk_printer_get_name(printer);
            return TRUE;
        },
        search.release(),
        +[](gpointer data) {
            std::unique_ptr<PrinterSearch> search(static_cast<PrinterSearch*>(data));
            search->found(std::move(search->name));
        },
        FALSE);
}

void print_with(WebKitWebView* view, const std::string& printer, const std::string& uri,
                std::function<void(Result<bool>)> done) {
    auto settings = adopt(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), printer.c_str());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
    auto setup = adopt(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup.get(), a4);
    // The page setup has made its own copy of the size, so this one is freed here.
    gtk_paper_size_free(a4);

    auto job = std::make_unique<PrintJob>(PrintJob{adopt(webkit_print_operation_new(view)), std::move(done), {}});
    // The plain pointer is needed because job is released before printing starts. Both handlers
    // must be connected before the print call, or an early signal could be missed.
    WebKitPrintOperation* operation = job->operation.get();
    webkit_print_operation_set_print_settings(operation, settings.get());
    webkit_print_operation_set_page_setup(operation, setup.get());
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         // Only records the message; the job still belongs to the "finished"
                         // handler. A missing message becomes "", so that the failure is still
                         // seen.
                         static_cast<PrintJob*>(data)->failure = error && error->message ? error->message : "";
                     }),
                     job.get());
    // "finished" comes after "failed" as well, once the file is complete or abandoned.
    g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                         auto* job = static_cast<PrintJob*>(data);
                         // Callback and failure are moved to locals first, so the answer no longer
                         // depends on the job, which the idle call deletes on a later turn of the
                         // loop.
                         auto done = std::move(job->done);
                         auto failure = std::move(job->failure);
                         // The operation is still emitting this signal: let it go once the signal has returned.
                         g_idle_add(+[](gpointer finished) {
                             delete static_cast<PrintJob*>(finished);
                             return G_SOURCE_REMOVE;
                         }, job);
                         if (failure) return done(Result<bool>::fail("无法生成 PDF（" + *failure + "）"));
                         done(Result<bool>::ok(true));
                     }),
                     job.release());
    webkit_print_operation_print(operation);
}

}  // namespace

void choose_save_path(GtkWindow* parent, const std::string& suggested_name, export_file::Format format,
                      const std::optional<std::string>& automation_folder,
                      std::function<void(std::optional<std::string>)> done) {
    if (automation_folder) {
        // With folder /tmp/out and name review.md the answer is /tmp/out/review.md. Nothing is
        // created here, and there is no question about overwriting.
        GCharPtr path(g_build_filename(automation_folder->c_str(), suggested_name.c_str(), nullptr));
        return done(std::string(path.get()));
    }
    auto chooser = adopt(gtk_file_chooser_native_new("导出复盘", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "保存", "取消"));
    auto* file_chooser = GTK_FILE_CHOOSER(chooser.get());
    gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
    gtk_file_chooser_set_current_folder(file_chooser, default_folder());
    // Sets only the text of the name field, so the file need not exist yet.
    gtk_file_chooser_set_current_name(file_chooser, suggested_name.c_str());
    GtkFileFilter* filter = gtk_file_filter_new();
    if (format == export_file::Format::pdf) {
        gtk_file_filter_set_name(filter, "PDF 文档 (*.pdf)");
        gtk_file_filter_add_pattern(filter, "*.pdf");
        gtk_file_filter_add_mime_type(filter, "application/pdf");
    } else {
        gtk_file_filter_set_name(filter, "Markdown 文档 (*.md)");
        gtk_file_filter_add_pattern(filter, "*.md");
        gtk_file_filter_add_pattern(filter, "*.markdown");
    }
    gtk_file_chooser_add_filter(file_chooser, filter);  // the chooser takes the floating reference
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);
    // Taken before chooser is moved into the request, which leaves the local pointer empty.
    auto* dialog = GTK_NATIVE_DIALOG(chooser.get());
    auto request = std::make_unique<SaveRequest>(SaveRequest{std::move(chooser), std::move(done)});
    g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), request.release());
    gtk_native_dialog_show(dialog);
}

void print_view_to_pdf(WebKitWebView* view, const std::string& path, std::function<void(Result<bool>)> done) {
    GError* raw = nullptr;
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
    GErrorPtr uri_error(raw);
    if (!uri) return done(Result<bool>::fail("无法写入 " + path + "（" + (uri_error ? uri_error->message : "") + "）"));

    // The view may be gone by the time the printers have been listed.
    auto weak = std::make_shared<GWeakRef>();
    // A GWeakRef is registered by its address and must not move. Holding it in a shared_ptr keeps
    // it in place while the lambda around it is copied or moved, as std::function requires.
    g_weak_ref_init(weak.get(), view);
    find_file_printer([weak, uri = std::string(uri.get()), done = std::move(done)](std::optional<std::string> printer) {
        // Yields a strong reference or null. A strong one keeps the view alive until print_with
        // has returned.
        GObjectPtr<GObject> alive(static_cast<GObject*>(g_weak_ref_get(weak.get())));
        g_weak_ref_clear(weak.get());
        if (!alive) return done(Result<bool>::fail("无法生成 PDF（窗口已关闭）"));
        if (!printer) return done(Result<bool>::fail("无法生成 PDF（系统没有提供打印到文件）"));
        print_with(WEBKIT_WEB_VIEW(alive.get()), *printer, uri, std::move(done));
    });
}

}  // namespace qurel::shell::gtk
