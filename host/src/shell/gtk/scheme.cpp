/*
 * Answers requests for the application's scheme from the table of embedded files.
 * register_app_scheme hands WebKit one callback together with a heap-held AppFiles. For each
 * request, serve checks the address, looks up the path, unpacks the blob and chooses a status.
 * Every outcome, whether 200, 404 or 500, leaves through finish, so the same set of headers goes
 * with all of them.
 */
#include "shell/gtk/scheme.h"

#include <memory>
#include <string>

#include "shell/gtk/web_context.h"

namespace qurel::shell::gtk {
namespace {

// What the scheme serves, and the policy every answer carries.
struct AppFiles {
    // Only a reference: the table has to outlive the web context that serves from it. The policy
    // is a copy of its own.
    const embedded::Table& files;
    std::string policy;
};

void finish(WebKitURISchemeRequest* request, const std::string& policy, guint status, const char* reason,
            std::string_view content_type, std::unique_ptr<std::string> body) {
    // Length and data pointer are read before body is released below; afterwards the unique_ptr is
    // empty.
    const std::size_t length = body->size();
    const auto size = static_cast<gint64>(length);
    const char* data = body->data();
    // Wraps the string's buffer without copying it. The string object becomes the property of the
    // bytes and is deleted with their last reference, which may be long after this function has
    // returned, while WebKit is still reading the stream.
    GBytesPtr bytes(g_bytes_new_with_free_func(data, length,
                                               [](gpointer owned) { delete static_cast<std::string*>(owned); },
                                               body.release()));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_status(response.get(), status, reason);
    const std::string type(content_type);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // The page sees only these headers (fetch, response.headers); the response takes them over.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    soup_message_headers_replace(headers, "Content-Length", std::to_string(length).c_str());
    soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void not_found(WebKitURISchemeRequest* request, const std::string& policy) {
    finish(request, policy, 404, "Not Found", "text/plain", std::make_unique<std::string>("Not Found"));
}

void serve(WebKitURISchemeRequest* request, gpointer user_data) {
    // Binds references into the registered AppFiles, so nothing is copied for a request.
    const auto& [files, policy] = *static_cast<const AppFiles*>(user_data);
    // Keep the path exactly as sent (percent-encoding included): only exact table entries are served.
    GUriPtr uri(g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr));
    if (!uri || g_strcmp0(g_uri_get_host(uri.get()), "localhost") != 0 || g_uri_get_port(uri.get()) != -1)
        return not_found(request, policy);
    const embedded::File* file = embedded::lookup(files, g_uri_get_path(uri.get()));
    if (!file) return not_found(request, policy);
    // A blob that fails to unpack is answered with 500 and the error text as its body.
    auto bytes = embedded::decompress(files.blobs[file->blob]);
    if (!bytes) return finish(request, policy, 500, "Internal Server Error", "text/plain",
                              std::make_unique<std::string>(bytes.error()));
    finish(request, policy, 200, "OK", embedded::content_type_for(file->path),
           std::make_unique<std::string>(std::move(bytes).value()));
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const embedded::Table& files, std::string policy) {
    const std::string scheme(kAppScheme);
    auto served = std::make_unique<AppFiles>(AppFiles{files, std::move(policy)});
    // WebKit owns the AppFiles from here on and frees it through the last argument.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, served.release(),
                                           +[](gpointer data) { delete static_cast<AppFiles*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qurel::shell::gtk
