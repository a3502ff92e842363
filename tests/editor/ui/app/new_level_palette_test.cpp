// A new level on a fresh installation (the program folder holds the editor,
// its data archive and the renderer plug-in, nothing else) takes the level
// palette that ships in the data archive, without a message.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "editor/document/frame_hooks.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/textures/view_palette.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "library/lod.h"
#include "library/pictures_pcx.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::Pump;
using app_test::PumpUntil;

// The palette of the archive's palette.pcx.
std::vector<uint8_t> ShippedPalette(const fs::path& archive) {
    lod_t lod(archive.c_str());
    std::unique_ptr<file_t> file(lod.OpenRead("palette.pcx"));
    if (!file) return {};
    std::vector<uint8_t> bytes(size_t(file->GetLen()));
    if (file->Read(bytes.data(), 1, long(bytes.size())) != long(bytes.size())) return {};
    std::vector<uint8_t> palette(768);
    if (!pictures_ReadPCX(bytes.data(), int(bytes.size()), nullptr, nullptr,
                          reinterpret_cast<palentry_t*>(palette.data()), nullptr, nullptr, nullptr))
        return {};
    return palette;
}

class NewLevelPaletteTest : public app_test::AppTest {};

TEST_F(NewLevelPaletteTest, ANewLevelTakesThePaletteOfTheDataArchive) {
    const std::vector<uint8_t> shipped = ShippedPalette(program() / "ZIVS.DAT");
    ASSERT_EQ(shipped.size(), 768u);
    WriteSettings(0);
    std::vector<std::string> messages;
    plat::ScopedMessageBoxAnswerer boxes([&](const plat::MessageBoxRequest& r) {
        messages.push_back(r.text.toStdString());
        return plat::IDOK;
    });
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(ZivDocument(), nullptr);
    FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() != nullptr; }));
    Pump();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_STREQ(ZivDocument()->GetPaletteFileName(), "palette.pcx");
    const CViewPalette& palette = TheViewPalette();
    EXPECT_EQ(std::vector<uint8_t>(palette.levelPalette, palette.levelPalette + 768), shipped);
    EXPECT_NE(std::memcmp(palette.levelPalette, DefaultViewPalette(), 768), 0) << "not the start palette";
    // The level's folder gets its copy, which the level compiler is given.
    EXPECT_TRUE(fs::exists(fs::path(searchpath::GetWorkFolder()) / "palette.pcx"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A new level gets the same project pages as a level opened from its file.
TEST_F(NewLevelPaletteTest, ANewLevelHasEveryProjectPage) {
    WriteSettings(0);
    plat::ScopedMessageBoxAnswerer boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() != nullptr; }));
    Pump();
    CPageTabCtrl* tabs = app.MainFrame()->ProjectBar()->Tabs();
    std::vector<std::string> names;
    for (int i = 0; i < tabs->TabCount(); ++i) names.push_back(tabs->TabText(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Objects", "Views", "Textures", "Resources"}));
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
