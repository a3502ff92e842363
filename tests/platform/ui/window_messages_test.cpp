// Messages posted to widgets: a widget with a handler takes them in posting
// order after the poster's own work; a dialog takes them as OnMessage; a
// widget without a handler takes nothing.
#include "platform/ui/window_messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <vector>

#include "platform/ui/dialog_base.h"

namespace {

void Pump() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(WindowMessages, HandlerTakesPostsInOrder) {
    QWidget window;
    std::vector<plat::Message> taken;
    plat::MessageWindow* messages =
        plat::SetMessageHandler(&window, [&](const plat::Message& m) { taken.push_back(m); });
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(plat::FindMessageWindow(&window), messages);
    EXPECT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 1287));
    EXPECT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 5));
    EXPECT_TRUE(taken.empty());  // posted, not sent
    Pump();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].lParam, 1287);
    EXPECT_EQ(taken[1].lParam, 5);

    // A second handler replaces the first, on the same port; what was
    // queued goes to the new one.
    EXPECT_TRUE(plat::PostToWindow(&window, 0x1500));
    int second = 0;
    EXPECT_EQ(plat::SetMessageHandler(&window, [&](const plat::Message&) { ++second; }), messages);
    Pump();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(taken.size(), 2u);
}

// What is queued can be handled at once (before the widget changes what it
// stands for) or dropped; the widget goes on taking messages either way.
TEST(WindowMessages, QueuedPostsAreHandledNowOrDropped) {
    QWidget window;
    std::vector<intptr_t> taken;
    plat::SetMessageHandler(&window, [&](const plat::Message& m) { taken.push_back(m.lParam); });
    ASSERT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 1));
    ASSERT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 2));
    plat::HandlePostedMessages(&window);
    EXPECT_EQ(taken, (std::vector<intptr_t>{1, 2}));
    ASSERT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 3));
    plat::DropPostedMessages(&window);
    Pump();
    EXPECT_EQ(taken.size(), 2u);
    ASSERT_TRUE(plat::PostToWindow(&window, 0x807A, 1, 4));
    Pump();
    EXPECT_EQ(taken, (std::vector<intptr_t>{1, 2, 4}));
    // A widget without a handler: nothing to do.
    QWidget plain;
    plat::HandlePostedMessages(&plain);
    plat::DropPostedMessages(nullptr);
}

TEST(WindowMessages, WidgetWithoutHandlerTakesNothing) {
    QWidget window;
    EXPECT_EQ(plat::FindMessageWindow(&window), nullptr);
    EXPECT_FALSE(plat::PostToWindow(&window, 0x807A));
    EXPECT_FALSE(plat::PostToWindow(nullptr, 0x807A));
    EXPECT_EQ(plat::SetMessageHandler(nullptr, [](const plat::Message&) {}), nullptr);
}

class MessageDialog : public plat::DialogBase {
public:
    MessageDialog() : plat::DialogBase(plat::DialogTemplate{}) {}
    std::vector<unsigned> ids;

protected:
    void OnMessage(const plat::Message& m) override { ids.push_back(m.id); }
};

TEST(WindowMessages, DialogTakesThemAsOnMessage) {
    MessageDialog dialog;
    EXPECT_TRUE(plat::PostToWindow(&dialog, plat::WM_VSCROLL));
    EXPECT_TRUE(plat::PostToWindow(&dialog, 0x1502));
    Pump();
    EXPECT_EQ(dialog.ids, (std::vector<unsigned>{plat::WM_VSCROLL, 0x1502u}));
    // The same window as the dialog's port.
    EXPECT_EQ(plat::FindMessageWindow(&dialog)->port(), dialog.Port());
}

}  // namespace
