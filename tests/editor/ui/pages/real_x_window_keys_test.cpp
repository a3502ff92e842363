// New and Open typed through a real X server into the windows that go with
// the level: the Object Properties window (a field, the tab bar), Texture
// Bookmarks and the Textures page. The command closes the window the key is
// being delivered to; the window system's side of Qt still holds it until
// that delivery returns, which posted keys never show. The modal dialogs
// (Find Object, Map Properties) keep the editor's keys out altogether.
// Runs under a virtual X server (its own CTest entry); elsewhere skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "editor/document/commands/command_services.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/pages/position_page.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/pages/page_app_fixture.h"
#include "tests/support/real_x.h"

namespace {

using app_test::kRealXWaitMs;
using app_test::PumpUntil;
using app_test::Xdotool;
using testing_support::ActivateWindow;
using testing_support::XdotoolHandled;

constexpr int kAddSmallCube = 46;

// A real click at the point of the widget; true once it has been handled.
bool ClickAt(QWidget* widget, const QPoint& at) {
    const QPoint global = widget->mapToGlobal(at);
    return XdotoolHandled(
        "mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " click 1", 1);
}

class RealXWindowKeysTest : public page_test::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        ZIV_SKIP_UNLESS_REAL_X();
    }

    // Types the key where the focus is, through the server, and waits for
    // the level it opens: a new one ("") or the sample.
    void TypeClosingKey(const char* key, const std::string& expectedLevel, QPointer<QWidget> window) {
        ASSERT_TRUE(Xdotool(std::string("key ") + key));
        EXPECT_TRUE(
            PumpUntil([&] { return !window && ZivDocument() && OpenLevel() == expectedLevel; }, kRealXWaitMs))
            << key << ": the level now open is \"" << OpenLevel() << "\"";
        doc = ZivDocument();
        ASSERT_NE(doc, nullptr);
    }
    void OpenSample() {
        plat::ScopedFileDialogAnswerer open(
            [&](const plat::FileDialogRequest&) { return std::vector<std::string>{level("sample.lvx")}; });
        FramePostMessage(plat::WM_COMMAND, kCmdFileOpen, 0);
        ASSERT_TRUE(
            PumpUntil([&] { return ZivDocument() && OpenLevel() == level("sample.lvx"); }, kRealXWaitMs));
        doc = ZivDocument();
    }
    CLevelObj* Room() {
        return Find([](CLevelObj* o) { return std::string(o->name) == "room1"; });
    }
    // The Object Properties window on the object, active, on the tab.
    CObjectPropertiesWnd* PropertiesOn(CLevelObj* object, int templateId) {
        ShowPagesOf(object);
        CObjectPropertiesWnd* window = Window();
        if (!window || !ActivateWindow(window)) return nullptr;
        for (int i = 0; i < window->PageCount(); ++i)
            if (window->PageAt(i)->TemplateId() == templateId)
                ClickAt(window->Tabs()->TabBar(), window->Tabs()->TabRect(i).center());
        const bool onTab = PumpUntil(
            [=] { return window->SelectedPage() && window->SelectedPage()->TemplateId() == templateId; },
            kRealXWaitMs);
        return onTab ? window : nullptr;
    }
    // A real click into the field; true once it has the focus.
    static bool ClickInto(QWidget* field) {
        return ClickAt(field, field->rect().center()) &&
               PumpUntil([field] { return QApplication::focusWidget() == field; }, kRealXWaitMs);
    }
};

QWidget* PositionX(CObjectPropertiesWnd* window) {
    auto* spin = dynamic_cast<CSpinEditBase*>(window->SelectedPage()->GetDlgItem(CPositionPage::kPositionX));
    return spin ? spin->Field() : nullptr;
}

QWidget* FirstField(CObjectPropertiesWnd* window) {
    for (QLineEdit* edit : window->SelectedPage()->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit;
    return nullptr;
}

// From a field and from the tab bar of Object Properties: Ctrl+N makes a new
// level, Ctrl+O on a modified level is answered "No" and opens the sample;
// a few rounds, as the crash did not always come at the first key.
TEST_F(RealXWindowKeysTest, NewAndOpenFromObjectProperties) {
    plat::ScopedMessageBoxAnswerer no([](const plat::MessageBoxRequest&) { return plat::IDNO; });
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The Position X field of room1; Ctrl+N.
        QPointer<CObjectPropertiesWnd> window = PropertiesOn(Room(), CPositionPage::kTemplateId);
        ASSERT_TRUE(window);
        ASSERT_TRUE(ClickInto(PositionX(window)));
        TypeClosingKey("ctrl+n", "", window.data());

        // A cube added to the new level (so it is modified), its X field;
        // Ctrl+O, "No" to saving it.
        ExecuteCommand(kAddSmallCube);
        ASSERT_TRUE(doc->IsModified());
        window = PropertiesOn(gLevelState.currentObject, CPositionPage::kTemplateId);
        ASSERT_TRUE(window);
        ASSERT_TRUE(ClickInto(PositionX(window)));
        {
            plat::ScopedFileDialogAnswerer open([&](const plat::FileDialogRequest&) {
                return std::vector<std::string>{level("sample.lvx")};
            });
            TypeClosingKey("ctrl+o", level("sample.lvx"), window.data());
        }

        // room1's first page, its first field (the group's name).
        ShowPagesOf(Room());
        window = Window();
        ASSERT_TRUE(window && ActivateWindow(window));
        ASSERT_TRUE(ClickInto(FirstField(window)));
        TypeClosingKey("ctrl+n", "", window.data());
        OpenSample();

        // The tab bar holds the focus after a click on a tab.
        window = PropertiesOn(Room(), CPositionPage::kTemplateId);
        ASSERT_TRUE(window);
        TypeClosingKey("ctrl+n", "", window.data());
        OpenSample();
    }
}

// Texture Bookmarks, a window of its own, and the Textures page in the
// project bar go with the level too.
TEST_F(RealXWindowKeysTest, NewFromTextureBookmarksAndTheTexturesPage) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        doc->ShowTextureBookmarks();
        QPointer<QWidget> bookmarks;
        PumpUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->windowTitle() == "Texture Bookmarks") bookmarks = top;
                return !bookmarks.isNull();
            },
            kRealXWaitMs);
        ASSERT_TRUE(bookmarks);
        ASSERT_TRUE(ActivateWindow(bookmarks));
        ASSERT_TRUE(ClickAt(bookmarks, bookmarks->rect().center()));
        TypeClosingKey("ctrl+n", "", bookmarks.data());
        OpenSample();

        QPointer<CBrowserPage> page = GetBrowserPage();
        ASSERT_TRUE(page);
        CPageTabCtrl* tabs = FrameReady()->Tabs();
        for (int i = 0; i < tabs->PageCount(); ++i)
            if (tabs->Page(i) == page.data()) tabs->SetCurPage(i);
        ASSERT_TRUE(ActivateWindow(app_->MainFrame()));
        ASSERT_TRUE(ClickAt(page, QPoint(page->width() / 2, 10)));
        page->setFocus();
        TypeClosingKey("ctrl+n", "", page.data());
        OpenSample();
    }
}

// In the modal dialogs Ctrl+N runs nothing: the dialog and the level stay.
TEST_F(RealXWindowKeysTest, TheModalDialogsKeepNewOut) {
    struct Case {
        const char* name;
        void (*open)();
    } cases[] = {
        {"Find Object", [] { CommandServices.findObjectDialog(); }},
        {"Map Properties", [] { CommandServices.mapPropertiesDialog(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZIVDoc* before = ZivDocument();
        bool sawDialog = false, levelKept = false;
        QTimer::singleShot(0, [&] {
            if (!PumpUntil([] { return QApplication::activeModalWidget() != nullptr; }, kRealXWaitMs)) return;
            sawDialog = true;
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            // Once Ctrl+N has been handled (the releases of N and Ctrl
            // delivered, what the keys posted handled), all is still there.
            const bool handled = ActivateWindow(dialog) && XdotoolHandled("key ctrl+n", 2);
            levelKept = handled && ZivDocument() == before && OpenLevel() == level("sample.lvx") &&
                        QApplication::activeModalWidget() == dialog;
            Xdotool("key Escape");
            PumpUntil([&] { return QApplication::activeModalWidget() != dialog; }, kRealXWaitMs);
            if (dialog && QApplication::activeModalWidget() == dialog) dialog->close();
        });
        c.open();
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(levelKept);
        EXPECT_EQ(ZivDocument(), before);
    }
}

}  // namespace
