/*
 * Decides which shell operations a window's page may call, from tables fixed at compile time.
 * Operation names are gathered into groups, groups into permission sets, and each set names the
 * windows it covers by glob. A permission check walks the sets that cover the window and looks for
 * the exact operation name; a separate check tells whether the name is known at all, so that a
 * refused operation can be told apart from a nonexistent one.
 */
#include "core/permissions.h"

#include <algorithm>
#include <array>

namespace qurel::permissions {
namespace {

using namespace std::string_view_literals;

// Names here and in the lists below are compared whole and case-sensitively; globs apply to window
// labels only.
constexpr std::array kAppInformation{
    "app.name"sv, "app.version"sv, "app.identifier"sv, "app.bundle_type"sv, "app.shell_version"sv,
    "app.supports_multiple_windows"sv, "app.register_listener"sv, "app.remove_listener"sv};

constexpr std::array kEvents{"event.listen"sv, "event.unlisten"sv, "event.emit"sv, "event.emit_to"sv};

constexpr std::array kWindowQueries{
    "window.title"sv, "window.inner_position"sv, "window.outer_position"sv, "window.inner_size"sv,
    "window.outer_size"sv, "window.scale_factor"sv, "window.current_monitor"sv, "window.primary_monitor"sv,
    "window.available_monitors"sv, "window.monitor_from_point"sv, "window.cursor_position"sv, "window.theme"sv,
    "window.is_fullscreen"sv, "window.is_maximized"sv, "window.is_minimized"sv, "window.is_focused"sv,
    "window.is_decorated"sv, "window.is_resizable"sv, "window.is_visible"sv, "window.is_enabled"sv,
    "window.is_closable"sv, "window.is_maximizable"sv, "window.is_minimizable"sv, "window.is_always_on_top"sv,
    "window.get_all_windows"sv};

constexpr std::array kWindowActions{"window.start_dragging"sv, "window.toggle_maximize"sv,
                                    "window.set_fullscreen"sv, "window.close"sv, "window.destroy"sv};

constexpr std::array kWebView{"webview.get_all_webviews"sv, "webview.position"sv, "webview.size"sv,
                              "webview.internal_toggle_devtools"sv, "webview.create_webview_window"sv};

constexpr std::array kPaths{"path.resolve"sv,  "path.resolve_directory"sv, "path.join"sv,
                            "path.normalize"sv, "path.dirname"sv,        "path.basename"sv,
                            "path.extname"sv,   "path.is_absolute"sv};

constexpr std::array kImages{"image.from_bytes"sv, "image.from_path"sv, "image.new"sv, "image.rgba"sv,
                             "image.size"sv};

constexpr std::array kMenus{"menu.new"sv,          "menu.append"sv,       "menu.prepend"sv,
                            "menu.insert"sv,       "menu.remove"sv,       "menu.remove_at"sv,
                            "menu.items"sv,        "menu.get"sv,          "menu.popup"sv,
                            "menu.set_as_app_menu"sv, "menu.set_as_window_menu"sv, "menu.text"sv,
                            "menu.set_text"sv,     "menu.is_enabled"sv,   "menu.set_enabled"sv,
                            "menu.set_accelerator"sv, "menu.is_checked"sv, "menu.set_checked"sv,
                            "menu.set_icon"sv};

constexpr std::array kTray{"tray.new"sv,      "tray.get_by_id"sv,   "tray.remove_by_id"sv, "tray.set_icon"sv,
                           "tray.set_menu"sv, "tray.set_title"sv,   "tray.set_tooltip"sv,  "tray.set_visible"sv};

constexpr std::array kResources{"resources.close"sv};

constexpr std::array kDialogs{"dialog.open"sv, "dialog.message"sv, "dialog.confirm"sv};

constexpr std::array kExternalLinks{"opener.open_url"sv};

// The count is part of the type: a new group needs it raised, and a count that is too high leaves
// nameless groups without operations at the end.
constexpr std::array<Group, 12> kDefaultGroups{{
    {"application information", kAppInformation},
    {"events", kEvents},
    {"window queries", kWindowQueries},
    {"window actions", kWindowActions},
    {"web view", kWebView},
    {"paths", kPaths},
    {"images", kImages},
    {"menus", kMenus},
    {"tray", kTray},
    {"resources", kResources},
    {"dialogs", kDialogs},
    {"external links", kExternalLinks},
}};

// The star also matches nothing, so "content-" is covered as well as "content-12", while "content"
// is not.
constexpr std::array kDefaultWindows{"main"sv, "content-*"sv};

// Saving a review to a file the user picks: the main window only.
constexpr std::array kReviewExport{"export_review"sv};
constexpr std::array<Group, 1> kExportGroups{{{"review export", kReviewExport}}};
constexpr std::array kExportWindows{"main"sv};

// The sets hold spans into the arrays above rather than copies, so those arrays must keep static
// lifetime. "main" is covered by both sets and gets the union of their grants.
constexpr std::array kSets{PermissionSet{"default", kDefaultWindows, kDefaultGroups},
                           PermissionSet{"review-export", kExportWindows, kExportGroups}};

// Operations the shell has but grants to no page.
constexpr std::array kWithheld{
    "window.set_title"sv,     "window.hide"sv,          "window.show"sv,           "window.set_position"sv,
    "window.set_size"sv,      "window.set_min_size"sv,  "window.set_max_size"sv,   "window.minimize"sv,
    "window.maximize"sv,      "window.unmaximize"sv,    "window.set_always_on_top"sv, "window.set_decorations"sv,
    "window.set_resizable"sv, "window.center"sv,        "window.set_focus"sv,      "window.set_icon"sv,
    "window.start_resize_dragging"sv, "dialog.save"sv,  "process.exit"sv,          "process.restart"sv,
    "shell.execute"sv,        "shell.spawn"sv,          "fs.read_file"sv,          "fs.write_file"sv};

}  // namespace

std::span<const PermissionSet> permission_sets() { return kSets; }

// The whole text must match, not just a part of it. "a*bc" against "abbc": the star first takes
// nothing, "b" matches, then "c" meets the second "b"; the star is widened to take one "b" and the
// rest fits.
bool glob_matches(std::string_view pattern, std::string_view text) {
    // Iterative matching with backtracking to the last star; '*' is the only wildcard.
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a star in the pattern acts as a wildcard even
        // where the text has a star too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            // Remembers where the text after the star begins, with the star taking no characters
            // yet.
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest star swallows one more character and the pattern resumes
            // just behind it. Earlier stars need no second try, because the latest one can absorb
            // whatever they would have.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Leftover pattern characters other than stars mean the text ended too early.
    return p == pattern.size();
}

// Grants add up across sets and no set can take one away, so the order of sets does not affect the
// answer. For "content-1", "export_review" is refused because only the default set applies.
bool permits(std::string_view window_label, std::string_view operation) {
    for (const auto& set : permission_sets()) {
        const bool applies = std::any_of(set.window_labels.begin(), set.window_labels.end(),
                                         [&](std::string_view glob) { return glob_matches(glob, window_label); });
        if (!applies) continue;
        for (const auto& group : set.groups) {
            if (std::find(group.operations.begin(), group.operations.end(), operation) != group.operations.end())
                return true;
        }
    }
    // Refusal is the default: an unlisted window, a withheld operation and an unknown name all end
    // here.
    return false;
}

bool is_shell_operation(std::string_view operation) {
    // The withheld names must be looked up separately because no set contains them: "dialog.save"
    // is known here, yet `permits` refuses it for every window.
    if (std::find(kWithheld.begin(), kWithheld.end(), operation) != kWithheld.end()) return true;
    for (const auto& set : permission_sets())
        for (const auto& group : set.groups)
            if (std::find(group.operations.begin(), group.operations.end(), operation) != group.operations.end())
                return true;
    // A new operation has to be added to a group or to the withheld list, or it counts as unknown.
    return false;
}

}  // namespace qurel::permissions
