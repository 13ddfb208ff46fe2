#include "core/context.h"

#include <gtest/gtest.h>

using namespace qurel;

// The save dialog's test seam answers without asking the user: it must never exist outside automation.
TEST(Context, TheSaveFolderSeamExistsOnlyUnderAutomation) {
    LaunchSettings settings;
    settings.automation_save_folder = "/tmp/anywhere";
    const auto normal = build_context(settings);
    ASSERT_TRUE(normal) << normal.error();
    EXPECT_FALSE(normal.value().automation_save_folder.has_value());

    settings.automation = true;
    const auto automated = build_context(settings);
    ASSERT_TRUE(automated) << automated.error();
    EXPECT_EQ(automated.value().automation_save_folder, "/tmp/anywhere");
}
