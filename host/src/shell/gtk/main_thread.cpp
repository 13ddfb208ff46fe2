#include "shell/gtk/main_thread.h"

#include <glib.h>

#include <memory>
#include <utility>

namespace qurel::shell::gtk {

void run_on_main(std::function<void()> task) {
    GMainContext* main = g_main_context_default();
    // Only the loop's own thread owns the context while the loop runs. g_main_context_invoke is not
    // enough: it runs the task on the calling thread whenever it can take a context nobody holds,
    // which is the case for a worker once the loop has ended.
    if (g_main_context_is_owner(main)) return task();
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned.release(), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, main);
    g_source_unref(source);
}

}  // namespace qurel::shell::gtk
