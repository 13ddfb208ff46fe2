#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bridge/router.h"
#include "shell/gtk/gobject_ptr.h"

namespace qurel::shell::gtk {

// A new random key for one window's bridge: 32 hexadecimal characters.
std::string new_bridge_key();

// Carries bridge calls between the page and the router over WebKit's script message handler with reply.
// Calls are accepted only while the view shows a page of the app's origin, and only from the frame that
// holds `key` (the app's top frame, see bridge.js): WebKit does not name the frame a message came from,
// and any frame of the page could reach the handler. Answers for a page that has gone (view destroyed or
// another page loaded since the call) are dropped.
class BridgeTransport {
public:
    BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string window_label,
                    bridge::Router& router, std::string key);
    ~BridgeTransport();
    BridgeTransport(const BridgeTransport&) = delete;
    BridgeTransport& operator=(const BridgeTransport&) = delete;

    // Called when another page has replaced the one in the view.
    void page_changed();

    struct State {
        GWeakRef view;
        std::uint64_t generation = 0;
        State() { g_weak_ref_init(&view, nullptr); }
        ~State() { g_weak_ref_clear(&view); }
    };

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);

    GObjectPtr<WebKitUserContentManager> content_;
    std::string window_label_;
    bridge::Router& router_;
    std::string key_;
    std::shared_ptr<State> state_;
    gulong handler_ = 0;
};

}  // namespace qurel::shell::gtk
