/*
 * Checks which resource paths are accepted, and how text is loaded and listed by extensionless
 * names.
 */
#include <gtest/gtest.h>

#include "engine/Resources.h"

using Engine::Resources;

TEST(ResourcesTest, RefusesPathsThatLeaveTheContentFolder) {
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a/./b", "a\\b"}) EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    for (const char* good : {"Stages/Stage1", "Configs/Stages/3", "Sounds/_Meow_3"}) EXPECT_TRUE(Resources::IsSafePath(good)) << good;
    Resources r(WK_TEST_FIXTURES_DIR "/content");
    EXPECT_TRUE(r.LoadText("Templates/Shop").has_value());
    // This path leads back to the file loaded above, so the refusal comes from the path rule, not
    // from a missing file.
    EXPECT_FALSE(r.LoadText("../content/Templates/Shop").has_value());
    EXPECT_EQ(r.List("Templates", ".json"), (std::vector<std::string>{"Templates/Guide", "Templates/Shop"}));
}
