/*
 * Pins down which window label may run which operation. The grants are read from the first
 * permission set itself, so an operation added to one of its groups is tested without a change
 * here, while the refusals are spelled out by name. Whether the shell knows an operation and
 * whether a label may use it are checked as two separate questions.
 */
#include "core/permissions.h"

#include <gtest/gtest.h>

#include <string>

using namespace qurel::permissions;

TEST(GlobMatches, StarMatchesAnyRun) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // A star may stand for nothing, so "content-*" takes "content-" but not "content". The pattern
    // must cover the whole text: "xcontent-a" fails at its front, "aXXbYY" for want of a final c.
    const Case cases[] = {
        {"main", "main", true},        {"main", "main2", false},     {"main", "mai", false},
        {"content-*", "content-", true}, {"content-*", "content-a1", true}, {"content-*", "content", false},
        {"content-*", "xcontent-a", false}, {"*", "", true},          {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},    {"*-end", "x-y-end", true},   {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(glob_matches(c.pattern, c.text), c.matches) << c.pattern << " vs " << c.text;
}

TEST(Permits, EveryGroupIsGrantedToMainAndContentWindows) {
    const auto sets = permission_sets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets[0].name, "default");
    for (const auto& group : sets[0].groups) {
        // An empty group would pass the loop below without checking anything.
        ASSERT_FALSE(group.operations.empty()) << group.name;
        for (const auto op : group.operations) {
            EXPECT_TRUE(permits("main", op)) << group.name << ": " << op;
            EXPECT_TRUE(permits("content-42", op)) << group.name << ": " << op;
            EXPECT_TRUE(is_shell_operation(op)) << op;
        }
    }
}

TEST(Permits, OtherWindowsGetNothing) {
    // Near misses: "main" is matched whole and by case, and the content pattern needs its hyphen.
    for (const char* label : {"other", "main2", "Main", "content", "contentx", ""}) {
        EXPECT_FALSE(permits(label, "window.start_dragging")) << label;
        EXPECT_FALSE(permits(label, "dialog.confirm")) << label;
    }
}

TEST(Permits, WithheldOperationsAreKnownButRefused) {
    // Being known matters even when refused: the router answers "not allowed" for these and "not
    // found" for unknown names.
    for (const char* op : {"window.set_title", "window.hide", "window.show", "window.set_position",
                           "window.set_size", "dialog.save", "shell.execute", "fs.read_file"}) {
        EXPECT_TRUE(is_shell_operation(op)) << op;
        EXPECT_FALSE(permits("main", op)) << op;
    }
}

TEST(Permits, GroupsNameTheOperationsTheInterfaceUses) {
    for (const char* op : {"window.start_dragging", "window.toggle_maximize", "window.set_fullscreen", "window.close",
                           "window.destroy", "event.listen", "event.unlisten", "dialog.message", "dialog.confirm",
                           "opener.open_url", "window.is_maximized", "window.inner_size", "app.version"})
        EXPECT_TRUE(permits("main", op)) << op;
    EXPECT_FALSE(is_shell_operation("window.fly_away"));
    // The router handles this command, but it is no shell operation, so the grants do not cover
    // it.
    EXPECT_FALSE(is_shell_operation("download_remote_file"));
}

TEST(Permits, ReviewExportIsTheMainWindowsAlone) {
    EXPECT_TRUE(is_shell_operation("export_review"));
    EXPECT_TRUE(permits("main", "export_review"));
    // "content-*" is tried as a label here; a pattern's own text earns no grant.
    for (const char* label : {"content-1", "content-*", "main2", "other", ""})
        EXPECT_FALSE(permits(label, "export_review")) << label;
}
