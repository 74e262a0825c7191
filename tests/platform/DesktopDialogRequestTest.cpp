// What the desktop platform's dialogs are asked for, read from the operations' arguments.
#include "platform/ZDesktopDialogs.h"

#include <gtest/gtest.h>

using Filters = std::vector<std::pair<std::string, std::string>>;

TEST(DesktopDialogRequest, ASaveSuggestionIsAFilterOrAFileName)
{
    struct Case
    {
        std::string suggestion;
        Filters filters;
        std::string name;
    };
    // A pattern in brackets gives one filter and no name. A path with an extension gives a filter
    // using that extension as both label and pattern, and the whole path stays as the name. In
    // "scenes.v2/untitled" the only dot belongs to the folder, so there is no filter.
    const Case cases[] = {
        { "Scene (*.zsc)", { { "Scene", "zsc" } }, "" },
        { "Animation(*.zan)", { { "Animation", "zan" } }, "" },
        { "atlases/level.json", { { "json", "json" } }, "atlases/level.json" },
        { "scenes.v2/untitled", {}, "scenes.v2/untitled" },
        { "", {}, "" },
    };
    for (const Case& c : cases)
    {
        const ZFileDialogRequest request = SaveRequestFromSuggestion(c.suggestion);
        EXPECT_EQ(request.mMode, ZFileDialogRequest::Mode::Save) << c.suggestion;
        EXPECT_EQ(request.mFilters, c.filters) << c.suggestion;
        EXPECT_EQ(request.mSuggestedName, c.name) << c.suggestion;
    }
}

TEST(DesktopDialogRequest, OpenFiltersComeInPairsAndModeOneNamesAFileToWrite)
{
    // The fifth string has no partner and is dropped, so five strings give two filters.
    const ZFileDialogRequest open = OpenRequestFromFilters(0, { "Scene", "zsc", "Animation", "zan", "odd" });
    EXPECT_EQ(open.mMode, ZFileDialogRequest::Mode::Open);
    EXPECT_EQ(open.mFilters, (Filters{ { "Scene", "zsc" }, { "Animation", "zan" } }));
    // Only the mode number differs here: 0 opens, 1 saves.
    EXPECT_EQ(OpenRequestFromFilters(1, { "Animation", "zan" }).mMode, ZFileDialogRequest::Mode::Save);
    EXPECT_TRUE(OpenRequestFromFilters(0, {}).mFilters.empty());
}
