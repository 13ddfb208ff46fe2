#pragma once

#include <span>
#include <string_view>

namespace qurel::permissions {

// One group of operations a permission set grants, named as the page calls them.
struct Group {
    std::string_view name;
    std::span<const std::string_view> operations;
};

struct PermissionSet {
    std::string_view name;
    std::span<const std::string_view> window_labels;  // globs: '*' matches any run of characters
    std::span<const Group> groups;
};

// The permission sets of the application; the shell refuses whatever none of them grants.
std::span<const PermissionSet> permission_sets();

// Every shell operation the bridge knows, granted or not; names outside it are "not found".
bool is_shell_operation(std::string_view operation);

bool glob_matches(std::string_view pattern, std::string_view text);

// True when some permission set that applies to the window grants the operation.
bool permits(std::string_view window_label, std::string_view operation);

}  // namespace qurel::permissions
