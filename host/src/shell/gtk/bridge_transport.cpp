#include "shell/gtk/bridge_transport.h"

#include <functional>
#include <utility>

#include "shell/gtk/web_context.h"

namespace qurel::shell::gtk {
namespace {

constexpr const char* kHandlerName = "qurel";

void run_on_main(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned.release(), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::string envelope(const Result<bridge::Json>& outcome) {
    bridge::Json answer = outcome ? bridge::Json{{"ok", true}, {"value", outcome.value()}}
                                  : bridge::Json{{"ok", false}, {"error", outcome.error()}};
    return answer.dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
}

}  // namespace

BridgeTransport::BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string window_label,
                                 bridge::Router& router)
    : content_(retain(content)),
      window_label_(std::move(window_label)),
      router_(router),
      state_(std::make_shared<State>()),
      js_(adopt(jsc_context_new())) {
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
    std::weak_ptr<State> weak_state = self->state_;
    const std::uint64_t generation = self->state_->generation;
    GObjectPtr<JSCContext> js = retain(self->js_.get());
    auto shared_js = std::make_shared<GObjectPtr<JSCContext>>(std::move(js));

    // Everything holding WebKit objects moves into the main-thread task, so it is released there.
    bridge::Reply answer = [held, weak_state, generation, shared_js](Result<bridge::Json> outcome) mutable {
        run_on_main([held = std::move(held), weak_state = std::move(weak_state), generation,
                     shared_js = std::move(shared_js), text = envelope(outcome)] {
            auto state = weak_state.lock();
            if (!state || state->generation != generation) return;
            GObjectPtr<GObject> view(static_cast<GObject*>(g_weak_ref_get(&state->view)));
            if (!view) return;
            auto result = adopt(jsc_value_new_string(shared_js->get(), text.c_str()));
            webkit_script_message_reply_return_value(held->get(), result.get());
        });
    };

    GObjectPtr<GObject> view(static_cast<GObject*>(g_weak_ref_get(&self->state_->view)));
    const char* uri = view ? webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view.get())) : nullptr;
    if (!uri || !is_app_uri(uri)) {
        answer(Result<bridge::Json>::fail("bridge calls are accepted only from " + std::string(kAppOrigin)));
        return TRUE;
    }
    if (!jsc_value_is_string(value)) {
        answer(Result<bridge::Json>::fail(bridge::texts::kMalformedMessage));
        return TRUE;
    }
    GCharPtr message(jsc_value_to_string(value));
    self->router_.handle(self->window_label_, message.get(), std::move(answer));
    return TRUE;
}

}  // namespace qurel::shell::gtk
