#include "shell/gtk/bridge_transport.h"

#include <sys/random.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "shell/gtk/main_thread.h"
#include "shell/gtk/web_context.h"

namespace qurel::shell::gtk {
namespace {

constexpr const char* kHandlerName = "qurel";

// Sends one answer: a refusal as the reply's error message, a result as a script value made in the
// script context the call's message arrived in. Text results (the download's Base64, tens of megabytes)
// become a script string straight from their bytes: no JSON pass on either side.
void send_answer(WebKitScriptMessageReply* reply, JSCContext* js, Result<bridge::Json>&& outcome) {
    if (!outcome) {
        webkit_script_message_reply_return_error_message(reply, outcome.error().c_str());
        return;
    }
    GObjectPtr<JSCValue> value;
    bridge::Json result = std::move(outcome).value();
    if (result.is_string()) {
        const auto& text = result.get_ref<const std::string&>();
        GBytesPtr bytes(g_bytes_new_static(text.data(), text.size()));
        value = adopt(jsc_value_new_string_from_bytes(js, bytes.get()));
    } else {
        const std::string json = result.dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
        value = adopt(jsc_value_new_from_json(js, json.c_str()));
    }
    webkit_script_message_reply_return_value(reply, value.get());
}

std::string refused_sender() { return "bridge calls are accepted only from " + std::string(kAppOrigin); }

}  // namespace

std::string new_bridge_key() {
    std::array<unsigned char, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) filled += static_cast<std::size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (unsigned char byte : bytes) {
        key += kHex[byte >> 4];
        key += kHex[byte & 0xf];
    }
    return key;
}

BridgeTransport::BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string window_label,
                                 bridge::Router& router, std::string key)
    : content_(retain(content)),
      window_label_(std::move(window_label)),
      router_(router),
      key_(std::move(key)),
      state_(std::make_shared<State>()) {
    g_weak_ref_set(&state_->view, view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
    handler_ = g_signal_connect(content, "script-message-with-reply-received::qurel", G_CALLBACK(on_message), this);
}

BridgeTransport::~BridgeTransport() {
    g_signal_handler_disconnect(content_.get(), handler_);
    webkit_user_content_manager_unregister_script_message_handler(content_.get(), kHandlerName);
}

void BridgeTransport::page_changed() { ++state_->generation; }

gboolean BridgeTransport::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                     gpointer raw) {
    auto* self = static_cast<BridgeTransport*>(raw);
    webkit_script_message_reply_ref(reply);
    auto held = std::make_shared<ScriptReplyPtr>(reply);
    // WebKit's own context for the page's messages: a context made per answer would create and destroy a
    // whole script engine for every call, and destroying them in a burst crashes it.
    auto js = std::make_shared<GObjectPtr<JSCContext>>(retain(jsc_value_get_context(value)));
    std::weak_ptr<State> weak_state = self->state_;
    const std::uint64_t generation = self->state_->generation;

    // Everything holding WebKit objects moves into the main-thread task, so it is released there.
    bridge::Reply answer = [held, js, weak_state, generation](Result<bridge::Json> outcome) mutable {
        auto owned = std::make_shared<Result<bridge::Json>>(std::move(outcome));
        run_on_main([held = std::move(held), js = std::move(js), weak_state = std::move(weak_state), generation,
                     owned = std::move(owned)] {
            auto state = weak_state.lock();
            if (!state || state->generation != generation) return;
            GObjectPtr<GObject> view(static_cast<GObject*>(g_weak_ref_get(&state->view)));
            if (!view) return;
            send_answer(held->get(), js->get(), std::move(*owned));
        });
    };

    GObjectPtr<GObject> view(static_cast<GObject*>(g_weak_ref_get(&self->state_->view)));
    const char* uri = view ? webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view.get())) : nullptr;
    if (!uri || !is_app_uri(uri)) {
        answer(Result<bridge::Json>::fail(refused_sender()));
        return TRUE;
    }
    if (!jsc_value_is_string(value)) {
        answer(Result<bridge::Json>::fail(bridge::texts::kMalformedMessage));
        return TRUE;
    }
    // The text with its length: a C string would end at a NUL the page put in the message, and the
    // router would read, and run, only the part before it.
    GBytesPtr message(jsc_value_to_string_as_bytes(value));
    gsize size = 0;
    const auto* data = static_cast<const char*>(message ? g_bytes_get_data(message.get(), &size) : nullptr);
    if (!data) {
        answer(Result<bridge::Json>::fail(bridge::texts::kMalformedMessage));
        return TRUE;
    }
    const std::string_view text(data, size);
    if (!text.starts_with(self->key_)) {
        answer(Result<bridge::Json>::fail(refused_sender()));
        return TRUE;
    }
    self->router_.handle(self->window_label_, text.substr(self->key_.size()), std::move(answer));
    return TRUE;
}

}  // namespace qurel::shell::gtk
