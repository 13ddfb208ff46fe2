/*
 * Wraps GLib, GTK and WebKit references in unique_ptr aliases, each with a deleter that calls the
 * library's matching release function. GObjects enter through adopt or retain, depending on
 * whether the caller has a reference to give away. The other aliases take ownership directly from
 * the raw pointer they are built with.
 */
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace qurel::shell::gtk {

// The gpointer parameter lets this one deleter serve every GObject type.
struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns.
template <typename T>
GObjectPtr<T> adopt(T* object) {
    // The count is not raised, so adopting a borrowed pointer would release somebody else's
    // reference.
    return GObjectPtr<T>(object);
}
// Adds a reference of our own.
template <typename T>
GObjectPtr<T> retain(T* object) {
    // Null stays null and never reaches g_object_ref. The caller's own reference is untouched.
    return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// Needs no null check, since g_free accepts null.
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
    void operator()(GError* e) const {
        if (e) g_error_free(e);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GBytesUnref {
    void operator()(GBytes* b) const {
        if (b) g_bytes_unref(b);
    }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GUriUnref {
    void operator()(GUri* u) const {
        if (u) g_uri_unref(u);
    }
};
using GUriPtr = std::unique_ptr<GUri, GUriUnref>;

struct GdkEventFree {
    void operator()(GdkEvent* e) const {
        if (e) gdk_event_free(e);
    }
};
using GdkEventPtr = std::unique_ptr<GdkEvent, GdkEventFree>;

struct ScriptReplyUnref {
    void operator()(WebKitScriptMessageReply* r) const {
        if (r) webkit_script_message_reply_unref(r);
    }
};
using ScriptReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ScriptReplyUnref>;

struct ScriptDialogUnref {
    void operator()(WebKitScriptDialog* d) const {
        if (d) webkit_script_dialog_unref(d);
    }
};
using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

struct UserScriptUnref {
    void operator()(WebKitUserScript* s) const {
        if (s) webkit_user_script_unref(s);
    }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

}  // namespace qurel::shell::gtk
