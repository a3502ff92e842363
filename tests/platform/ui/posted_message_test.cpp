// Messages posted from other threads reach the window on its own thread, in
// order, and nothing reaches a window that is closed or gone.
#include "platform/ui/posted_message.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs the event loop until the condition holds or 10 seconds pass. A condition that never holds
// just returns, and the caller's ASSERT reports it.
void PumpUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

TEST(PostedMessage, ThreadsPostInOrderToTheWindowsThread) {
    std::vector<plat::Message> received;
    std::vector<std::thread::id> threads;
    plat::MessageWindow window([&](const plat::Message& message) {
        received.push_back(message);
        threads.push_back(std::this_thread::get_id());
    });
    std::shared_ptr<plat::MessagePort> port = window.port();
    constexpr int kCount = 200;
    // The shared_ptr port is captured by value so it stays alive on the other thread; lParam -i
    // checks that negative values arrive intact.
    std::thread worker([port] {
        for (int i = 0; i < kCount; ++i) EXPECT_TRUE(port->Post(0x8001, uintptr_t(i), -i));
    });
    // Joining first queues all 200 posts before any event processing, so the check below shows
    // that posting never calls the handler directly.
    worker.join();
    EXPECT_TRUE(received.empty());  // nothing is handled before the loop runs

    PumpUntil([&] { return received.size() == kCount; });
    ASSERT_EQ(received.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(received[size_t(i)].id, 0x8001u);
        EXPECT_EQ(received[size_t(i)].wParam, uintptr_t(i));
        EXPECT_EQ(received[size_t(i)].lParam, -i);
        // Every call ran on the test thread, the one that owns the window, never on the worker.
        EXPECT_EQ(threads[size_t(i)], std::this_thread::get_id());
    }
    EXPECT_TRUE(window.onOwnThread());
}

TEST(PostedMessage, ClosedWindowTakesNothing) {
    int handled = 0;
    plat::MessageWindow window([&](const plat::Message&) { ++handled; });
    // The window is still open, so this post succeeds; the close below must still discard it.
    EXPECT_TRUE(plat::PostMessage(window.port(), plat::WM_COMMAND, plat::WM_CLOSE));
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(plat::PostMessage(window.port(), plat::WM_CLOSE));
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);  // also the message queued before the close
}

TEST(PostedMessage, PortOutlivesItsWindow) {
    std::shared_ptr<plat::MessagePort> port;
    {
        plat::MessageWindow window([](const plat::Message&) {});
        port = window.port();
        EXPECT_TRUE(port->Post(plat::WM_APP + 1));  // queued, then dropped with the window
    }
    EXPECT_FALSE(port->IsOpen());
    EXPECT_FALSE(port->Post(plat::WM_APP + 1));
    EXPECT_FALSE(plat::PostMessage(nullptr, plat::WM_APP));
    // Runs the loop so the post queued inside the block gets its chance to arrive after the window
    // is gone.
    QCoreApplication::processEvents();
}

}  // namespace
