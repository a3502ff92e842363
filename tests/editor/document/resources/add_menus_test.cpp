// The Add popups' items: files and sub-folders as a menu tree, the path of
// every item index, and the chosen index turned back into the popup's
// command.

#include "editor/document/resources/add_menus.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(AddMenus, FillMenuTreeMakesSubPopupsForNestedFolders) {
    // Names as a prefab folder gives them: its own files, then those of the
    // sub-folders (some nested two deep), each with its full path. A folder
    // is gathered in the pass where it is first met; a leading separator
    // is dropped and the name comes round again in a later pass.
    const Entries entries = {
        {"a.lvx", "/p/a.lvx"},           {"s\\b.lvx", "/p/s/b.lvx"}, {"c.qle", "/p/c.qle"},
        {"s\\t\\d.lvx", "/p/s/t/d.lvx"}, {"u/e.lvx", "/p/u/e.lvx"},  {"s\\f.qle", "/p/s/f.qle"},
        {"s\\t\\g.lvx", "/p/s/t/g.lvx"}, {"\\h.lvx", "/p/h.lvx"},    {"u\\", "/p/u/"},
    };
    plat::MenuModel popup;
    std::vector<plat::MenuPtr> subPopups;
    std::vector<std::string> paths;
    const int count = FillMenuTree(popup, entries, 0, subPopups, paths);
    EXPECT_EQ(DumpMenuTree(popup),
              "a.lvx [0]\n"
              "c.qle [1]\n"
              "s >\n"
              "\tb.lvx [2]\n"
              "\tf.qle [3]\n"
              "\tt >\n"
              "\t\td.lvx [4]\n"
              "\t\tg.lvx [5]\n"
              "u >\n"
              "\te.lvx [6]\n"
              "h.lvx [7]\n");
    EXPECT_EQ(count, 8) << "the bare folder name u\\ makes no item";
    EXPECT_EQ(paths, (std::vector<std::string>{"/p/a.lvx", "/p/c.qle", "/p/s/b.lvx", "/p/s/f.qle",
                                               "/p/s/t/d.lvx", "/p/s/t/g.lvx", "/p/u/e.lvx", "/p/h.lvx"}));
    ASSERT_EQ(subPopups.size(), 3u);
    for (const plat::MenuPtr& sub : subPopups) EXPECT_FALSE(sub->Empty());
}

TEST(AddMenus, NumberingStartsAtTheFirstIndex) {
    plat::MenuModel popup;
    std::vector<plat::MenuPtr> subPopups;
    std::vector<std::string> paths;
    EXPECT_EQ(FillMenuTree(popup, Entries{{"x\\y.wav", "y"}, {"z.wav", "z"}}, 5, subPopups, paths), 2);
    EXPECT_EQ(DumpMenuTree(popup), "z.wav [5]\nx >\n\ty.wav [6]\n");
    EXPECT_EQ(paths, (std::vector<std::string>{"z", "y"}));
}

TEST(AddMenus, PopupsShowEmptyUntilFilledAndAttachByText) {
    CreateAddMenus();
    for (int i = 0; i < kAddMenuCount; ++i) EXPECT_EQ(DumpMenuTree(*GetAddMenu(i)), "empty [32942]\n") << i;
    EXPECT_FALSE(BuildAddMenu(plat::MenuModel::Create())) << "not an Add popup";

    auto object = plat::MenuModel::Create({plat::MenuItem::Command("Add Light", 32833),
                                           plat::MenuItem::Popup("add sound...", plat::MenuModel::Create()),
                                           plat::MenuItem::Command("&Add Model", 1)});
    auto bar = plat::MenuModel::Create({plat::MenuItem::Popup("Object", object)});
    EXPECT_EQ(AttachAddMenus({bar, nullptr}), 1) << "texts are compared without case, '&' counts";
    EXPECT_EQ(object->Item(1).popup, GetAddMenu(2));
    EXPECT_EQ(object->Item(1).text, "add sound...");
    EXPECT_FALSE(object->Item(2).isPopup());

    // Nothing filled: no chosen entry, commands pass unchanged.
    std::string path, list;
    EXPECT_FALSE(OnAddMenuEntry(32834, path, list));
    EXPECT_EQ(TranslateAddMenuCommand(0), 0u);
    ClearAddMenus();
    EXPECT_TRUE(GetAddMenu(0)->Empty());
    ResetAddMenus();
}

}  // namespace
