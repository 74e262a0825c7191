// The areas form layers: no file of an area includes a header of an area it does not build on. The
// order and the dependencies are read from the one list in cmake/Areas.cmake, the same one the build
// gives each area's include roots from.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct Area
{
    std::string name;
    std::string folder;
    std::vector<std::string> deps;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The quoted lines of `set(ZORVANE_AREAS ...)`, each "area folder deps...".
std::vector<Area> ParseAreas(const std::string& cmake)
{
    std::vector<Area> areas;
    const size_t start = cmake.find("set(ZORVANE_AREAS");
    if (start == std::string::npos)
        return areas;
    const size_t end = cmake.find(')', start);
    for (size_t open = cmake.find('"', start); open < end; open = cmake.find('"', open + 1))
    {
        const size_t close = cmake.find('"', open + 1);
        if (close == std::string::npos || close > end)
            break;
        std::istringstream words(cmake.substr(open + 1, close - open - 1));
        Area area;
        words >> area.name >> area.folder;
        for (std::string dep; words >> dep;)
            area.deps.push_back(dep);
        areas.push_back(area);
        open = close;
    }
    return areas;
}

// The header named by a line `#include "header"`, or "" for any other line.
std::string QuotedInclude(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return "";
    const size_t open = line.find('"', at + 7);
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos || line.find_first_not_of(" \t", at + 7) != open)
        return "";
    return line.substr(open + 1, close - open - 1);
}

// Each include of a header of an area that `file`'s area does not build on, or that climbs out of
// the include roots with "..", as "file: include".
std::vector<std::string> FindUpwardIncludes(const std::vector<Area>& areas, const fs::path& root)
{
    std::map<std::string, const Area*> byName;
    std::map<std::string, std::string> areaOfRoot; // include root name -> area
    for (const Area& area : areas)
    {
        byName[area.name] = &area;
        areaOfRoot[fs::path(area.folder).filename().string()] = area.name;
    }
    std::vector<std::string> found;
    for (const Area& area : areas)
    {
        // The area itself and everything it builds on, directly or through another area.
        std::set<std::string> visible;
        std::vector<std::string> pending{area.name};
        while (!pending.empty())
        {
            const std::string next = pending.back();
            pending.pop_back();
            if (!visible.insert(next).second || !byName.count(next))
                continue;
            for (const std::string& dep : byName[next]->deps)
                pending.push_back(dep);
        }
        const fs::path folder = root / area.folder;
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
        {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl" && ext != ".c"))
                continue;
            std::istringstream lines(ReadText(entry.path()));
            for (std::string text; std::getline(lines, text);)
            {
                const std::string header = QuotedInclude(text);
                if (header.empty())
                    continue;
                const std::string first = header.substr(0, header.find('/'));
                const bool climbs = header.find("..") != std::string::npos;
                const bool upward = header.find('/') != std::string::npos && areaOfRoot.count(first) &&
                                    !visible.count(areaOfRoot[first]);
                if (climbs || upward)
                    found.push_back(fs::relative(entry.path(), root).string() + ": " + header);
            }
        }
    }
    return found;
}

const char* const kList = R"(
set(ZORVANE_AREAS
  "math   src/math"
  "core   src/core    math"
  "scene  src/scene   core"
  "audio  src/audio   scene"
  "script src/script  audio"
  "shell  platform/shell  script"
)
)";

TEST(Layering, TheListGivesEveryAreaItsFolderAndWhatItBuildsOn)
{
    const std::vector<Area> areas = ParseAreas(kList);
    ASSERT_EQ(areas.size(), 6u);
    EXPECT_EQ(areas[0].name, "math");
    EXPECT_TRUE(areas[0].deps.empty());
    EXPECT_EQ(areas[4].folder, "src/script");
    EXPECT_EQ(areas[4].deps, std::vector<std::string>{"audio"});
    EXPECT_TRUE(ParseAreas("project(x)").empty());
}

TEST(Layering, AnIncludeOfAnAreaNotBuiltOnIsReported)
{
    struct Case
    {
        const char* file;
        const char* include;
        bool reported;
    };
    const Case cases[] = {
        {"src/core/A.cpp", "math/vec2.h", false},        // directly below
        {"src/script/B.cpp", "core/ZObject.h", false},   // below through audio and scene
        {"src/script/C.h", "script/D.h", false},         // its own area
        {"src/core/E.cpp", "scene/ZNode2D.h", true},     // above
        {"src/math/F.h", "core/ZLog.h", true},           // the lowest area knows nothing else
        {"src/scene/G.cpp", "shell/ZShell.h", true},     // the top area by its folder's name
        {"src/scene/H.cpp", "../script/I.h", true},      // climbing out of the roots
        {"src/scene/J.cpp", "Local.h", false},           // a file beside it
        {"src/scene/K.cpp", "gtest/gtest.h", false},     // no area of ours
    };
    for (const Case& c : cases)
    {
        ztest::TempFolder tree;
        tree.Put(c.file, std::string("// banner\n#include \"") + c.include + "\"\n");
        const std::vector<std::string> found = FindUpwardIncludes(ParseAreas(kList), tree.Path());
        EXPECT_EQ(found.size(), c.reported ? 1u : 0u) << c.file << " includes " << c.include;
        if (c.reported && found.size() == 1)
        {
            EXPECT_EQ(found[0], std::string(c.file) + ": " + c.include);
        }
    }
}

TEST(Layering, NoFileOfTheTreeIncludesAnAreaItDoesNotBuildOn)
{
    const fs::path root = ZORVANE_SOURCE_DIR;
    const std::vector<Area> areas = ParseAreas(ReadText(root / "cmake" / "Areas.cmake"));
    ASSERT_GE(areas.size(), 10u) << "the area list was not found";
    std::set<std::string> names;
    for (const Area& area : areas)
    {
        for (const std::string& dep : area.deps)
            EXPECT_TRUE(names.count(dep)) << area.name << " builds on " << dep << ", which is not below it";
        names.insert(area.name);
    }
    // Every folder of code is an area's: one the list leaves out would be built by nobody.
    std::set<std::string> folders;
    for (const Area& area : areas)
        folders.insert(area.folder);
    for (const char* parent : {"ZEngine/src", "Tavik", "platform"})
    {
        if (!fs::is_directory(root / parent))
            continue;
        for (const auto& entry : fs::directory_iterator(root / parent))
        {
            const std::string folder = fs::relative(entry.path(), root).string();
            if (entry.is_directory())
            {
                EXPECT_TRUE(folders.count(folder)) << folder << " is the folder of no area";
            }
        }
    }

    const std::vector<std::string> found = FindUpwardIncludes(areas, root);
    std::string listing;
    for (const std::string& line : found)
        listing += line + "\n";
    EXPECT_TRUE(found.empty()) << listing;
}
} // namespace
