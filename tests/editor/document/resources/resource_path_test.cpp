#include "editor/document/resources/resource_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "editor/document/resources/resource_entry.h"
#include "tests/editor/document/resources/resource_fixture.h"

namespace {

namespace fs = std::filesystem;
using resource_test::ResourceTest;

// A program folder with every kind of source: folders with sub-folders,
// skipped "*.cd" folders, links that lead back up, the data archive and a
// project archive.
class ResourcePathTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        PackDataArchive({{"pal.raw", "palette"}, {"Shared.pcx", "archived"}, {"only.gem", "gem"}});
        Write("options.scr", "ModelsFolder = \"models\"\n");
        Write("both.txt", "current folder");
        Write("work/both.txt", "work folder");
        Write("work/Wall.pcx", "work wall");
        Write("models/top.mdl", "top");
        Write("models/sub/deep/rock.MDL", "rock");
        Write("models/x.cd/hidden.mdl", "hidden");
        Write("models/X.CD/hidden2.mdl", "hidden");
        Write("models/x.cdx/found.mdl", "found");
        Write("wads/wall.PCX", "wads wall");
        Write("wads/b.wad", "b");
        Write("wads/A.wad", "a");
        Write("wads/c.WAD", "c");
        Write("template/tpl.txt", "template");
        Write("data/Shared.pcx", "data folder");
        Write("bin/tool.txt", "tool");
        // Links back up the tree: the search must not go round them forever.
        fs::create_directory_symlink(At("models"), At("models/loop"));
        fs::create_directory_symlink(At("models/sub"), At("models/sub/deep/up"));
        resource_test::PackArchive(At("work/rizodo.kva"), {{"script.skr", "ACTION a {}"}}, true);
        ASSERT_TRUE(StartUp());
    }
};

struct LookupCase {
    const char* name;
    std::vector<int> kinds;            // empty: no kinds list
    std::optional<std::string> where;  // below the program folder, "archive:" + entry name, or none
};

TEST_F(ResourcePathTest, LookupTableOfPrecedenceRecursionSkipsAndCase) {
    OpenProjectArchives("RIZODO.KVA");
    ASSERT_EQ(ProjectArchiveCount(), 1);
    const LookupCase cases[] = {
        {"both.txt", {}, "both.txt"},  // the current folder first
        {"both.txt", {3}, "work/both.txt"},
        {"ROCK.mdl", {}, "models/sub/deep/rock.MDL"},  // sub-folders, any case
        {"rock.mdl", {5}, "models/sub/deep/rock.MDL"},
        {"rock.mdl", {3, 11}, std::nullopt},  // the work folder has no sub-folder search
        {"hidden.mdl", {}, std::nullopt},     // "x.cd" is never searched
        {"hidden2.mdl", {}, std::nullopt},    // nor "X.CD"
        {"found.mdl", {}, "models/x.cdx/found.mdl"},
        {"top.mdl", {5, 3}, "models/top.mdl"},
        {"missing.mdl", {}, std::nullopt},      // every folder once, however linked
        {"shared.pcx", {}, "data/Shared.pcx"},  // the data folder before the data archive
        {"shared.pcx", {1}, "archive:Shared.pcx"},
        {"ONLY.GEM", {}, "archive:only.gem"},
        {"Models\\Sub\\Deep\\rock.mdl", {2}, "models/sub/deep/rock.MDL"},  // either separator
        {"tool.txt", {11}, "bin/tool.txt"},
        {"tool.txt", {3, 5, 14}, std::nullopt},
        {"tpl.txt", {14}, "template/tpl.txt"},
        {"script.skr", {15}, "archive:script.skr"},
        {"script.skr", {1}, std::nullopt},
        {"wall.pcx", {10, 3}, "work/Wall.pcx"},  // list order, not the order of the kinds
    };
    for (const LookupCase& c : cases) {
        std::vector<int> kinds = c.kinds;
        if (!kinds.empty()) kinds.push_back(0);
        const int* list = kinds.empty() ? nullptr : kinds.data();
        SCOPED_TRACE(std::string(c.name) + " kinds " + std::to_string(c.kinds.size()));
        std::string full;
        int archived = -1;
        FILETIME time;
        const bool found = ResourceExists(c.name, &full, &archived, &time, list);
        ASSERT_EQ(found, c.where.has_value());
        if (!found) {
            EXPECT_EQ(std::unique_ptr<file_t>(searchpath::OpenResourceFile(c.name, 0, list)), nullptr);
            continue;
        }
        const bool inArchive = c.where->rfind("archive:", 0) == 0;
        EXPECT_EQ(archived, inArchive ? 1 : 0);
        EXPECT_EQ(full, inArchive ? c.where->substr(8) : At(*c.where));
        EXPECT_EQ(time.dwHighDateTime != 0, !inArchive);
        // Open finds the same file.
        long size = 0;
        const auto text = ReadResourceFile(c.name, &size, 0, list);
        ASSERT_NE(text, nullptr);
        if (!inArchive) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(text.get()), size),
                      testing_support::ReadText(At(*c.where)));
        }
        EXPECT_EQ(text[size], 0);
    }
    CloseProjectArchives();
    EXPECT_FALSE(ResourceExists("script.skr"));
}

TEST_F(ResourcePathTest, EnumerationListsEachFolderSortedAndKeepsTheFirstOfEachName) {
    ResourceEntryArray entries;
    auto names = [&entries] {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e->GetFullPath());
        return out;
    };
    // Wall.pcx of the work folder hides wall.PCX of the WAD folder; the data
    // folder's Shared.pcx hides the archive's.
    EXPECT_EQ(EnumerateResources("*.pcx", entries), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{At("work/Wall.pcx"), At("data/Shared.pcx")}));
    EXPECT_EQ(entries[0]->inArchive, 0);
    EXPECT_EQ(entries[0]->found, 1);
    EXPECT_EQ(entries[0]->kind, 3);

    entries.clear();
    EXPECT_EQ(EnumerateResources("*.wad", entries), 3);
    EXPECT_EQ(names(), (std::vector<std::string>{At("wads/A.wad"), At("wads/b.wad"), At("wads/c.WAD")}));

    // Only the files directly in each folder.
    entries.clear();
    EXPECT_EQ(EnumerateResources("*.mdl", entries), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{At("models/top.mdl")}));

    entries.clear();
    EXPECT_EQ(EnumerateResources("*.*", entries, 1), 3);
    EXPECT_EQ(entries[0]->inArchive, 1);
    entries.clear();
    const int kinds[] = {14, 0};
    EXPECT_EQ(EnumerateResources("*.txt", entries, 0, kinds),
              2);  // the current folder's, then the template's
    EXPECT_EQ(names(), (std::vector<std::string>{"both.txt", At("template/tpl.txt")}));
}

TEST_F(ResourcePathTest, SubFolderEnumerationVisitsEveryFolderOnceThroughLinks) {
    ResourceEntryArray entries;
    CFolderSource models(At("models").c_str(), kSourceModels, false);
    EXPECT_EQ(models.Enumerate("*.mdl", entries, true), 3);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e->GetFileName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"found.mdl", "rock.MDL", "top.mdl"}));
}

TEST_F(ResourcePathTest, DataArchiveOnlyAndMissingArchive) {
    std::unique_ptr<file_t> pal(searchpath::OpenResourceFile("PAL.RAW", 1));
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->GetLen(), 7);
    EXPECT_EQ(std::unique_ptr<file_t>(searchpath::OpenResourceFile("both.txt", 1)), nullptr);
    long size = -1;
    EXPECT_EQ(ReadResourceFile("nothing.txt", &size), nullptr);
    EXPECT_EQ(size, -1);
    pal.reset();

    // Without the archive its source finds nothing and enumerates nothing.
    ClearResourceFolders();
    fs::remove(At("ZIVS.DAT"));
    ASSERT_FALSE(StartUp());
    ResourceEntryArray entries;
    EXPECT_EQ(EnumerateResources("*.*", entries, 1), 0);
    EXPECT_EQ(std::unique_ptr<file_t>(searchpath::OpenResourceFile("pal.raw", 1)), nullptr);
}

}  // namespace
