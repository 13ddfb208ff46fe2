/*
 * Builds the parts a web view is made of: a context with its storage and the application's scheme,
 * a content manager with the start scripts, and the view that joins the two. The first two must
 * exist before create_web_view is called. The automation flag is given to both the context and the
 * view. Only the creation of the context reports failure through a Result, because it touches the
 * disk and may find no usable directory.
 */
#include "shell/gtk/web_context.h"

#include <glib/gstdio.h>

#include <nlohmann/json.hpp>

#include "core/identity.h"
#include "injected_scripts.h"
#include "shell/gtk/scheme.h"

namespace qurel::shell::gtk {

bool is_app_uri(std::string_view uri) {
    return uri.size() > kAppOrigin.size() && uri.substr(0, kAppOrigin.size()) == kAppOrigin &&
           uri[kAppOrigin.size()] == '/';
}

std::string app_data_directory() {
    GCharPtr dir(g_build_filename(g_get_user_data_dir(), identity::kPackageName, nullptr));
    return dir.get();
}

Result<GObjectPtr<WebKitWebContext>> create_web_context(Storage storage, bool automation,
                                                        const embedded::Table& files, std::string policy) {
    using R = Result<GObjectPtr<WebKitWebContext>>;
    GObjectPtr<WebKitWebsiteDataManager> data;
    if (storage == Storage::Ephemeral) {
        data = adopt(webkit_website_data_manager_new_ephemeral());
    } else {
        const std::string base = app_data_directory();
        GCharPtr data_dir(g_build_filename(base.c_str(), "webview", nullptr));
        GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), identity::kPackageName, "webview", nullptr));
        for (const char* dir : {data_dir.get(), cache_dir.get()}) {
            // A directory that already exists counts as success. New ones are created with mode
            // 0700, open to the user alone.
            if (g_mkdir_with_parents(dir, 0700) != 0)
                return R::fail(std::string("cannot create ") + dir + ": " + g_strerror(errno));
        }
        // The property list ends with a null pointer, which must stay last when a property is
        // added.
        data = adopt(webkit_website_data_manager_new("base-data-directory", data_dir.get(), "base-cache-directory",
                                                     cache_dir.get(), nullptr));
    }
    if (!data) return R::fail("cannot create the web view's data store");
    auto context = adopt(webkit_web_context_new_with_website_data_manager(data.get()));
    if (!context) return R::fail("cannot create the web context");
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Done before the context is handed out, so that a view made from it can load the
    // application's pages straight away.
    register_app_scheme(context.get(), files, std::move(policy));
    // WebKit permits automation in only one context at a time.
    webkit_web_context_set_automation_allowed(context.get(), automation);
    return R::ok(std::move(context));
}

namespace {

void add_script(WebKitUserContentManager* content, const char* source) {
    // The null-terminated list limits the script to the application's own pages, and the top-frame
    // setting keeps it out of embedded frames. Together they keep the bridge key in the source
    // away from other pages.
    const char* const allow[] = {"qurel://localhost/*", nullptr};
    UserScriptPtr script(webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
    // The manager takes its own reference, so the local one can go when the function returns.
    webkit_user_content_manager_add_script(content, script.get());
}

}  // namespace

GObjectPtr<WebKitUserContentManager> create_content_manager(const std::optional<std::string>& service_base_url,
                                                            const std::string& bridge_key) {
    auto content = adopt(webkit_user_content_manager_new());
    if (service_base_url) {
        // Dumping as JSON gives a quoted and escaped literal that can stand in script source: a
        // quote inside the address becomes \" and cannot end the string early. Text that is not
        // valid UTF-8 makes dump throw.
        const std::string literal = nlohmann::json(*service_base_url).dump();
        // Neither writable nor configurable, so page code can read the value but not replace or
        // redefine it.
        const std::string source = "Object.defineProperty(window, '__QUREL_SERVICE_BASE_URL__', {value: " + literal +
                                   ", writable: false, configurable: false, enumerable: false});";
        add_script(content.get(), source.c_str());
    }
    // Appends a call with the key as its argument, so k_bridge has to be an expression that can be
    // called, without a closing semicolon.
    const std::string bridge = std::string(scripts::k_bridge) + "(" + nlohmann::json(bridge_key).dump() + ");";
    add_script(content.get(), bridge.c_str());
    add_script(content.get(), scripts::k_drag_strip);
    add_script(content.get(), scripts::k_link_opener);
    return content;
}

GtkWidget* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation) {
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE,
        "enable-media-stream", TRUE,
        "enable-mediasource", TRUE,
        // Automated runs have no microphone or camera; WebKit's mock devices stand in for them.
        "enable-mock-capture-devices", automation ? TRUE : FALSE,
        "javascript-can-open-windows-automatically", FALSE,
        "enable-write-console-messages-to-stdout", FALSE,
        "allow-file-access-from-file-urls", FALSE,
        "allow-universal-access-from-file-urls", FALSE,
        nullptr);
    // Takes over the reference from creation. The view holds its own, so the settings outlive this
    // function.
    auto owned_settings = adopt(settings);
    // The interviewer's reply is spoken when the service answers, well after the click that asked
    // for it; the app's own page may play sound without a fresh user gesture.
    auto policies = adopt(webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
    // Context, content manager, policies and the automation flag can be set only during
    // construction, so they go into this one call and cannot be changed on an existing view.
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                   "web-context", context,
                                   "user-content-manager", content,
                                   "settings", settings,
                                   "website-policies", policies.get(),
                                   "is-controlled-by-automation", automation ? TRUE : FALSE,
                                   nullptr));
}

}  // namespace qurel::shell::gtk
