#include "platform/ui/key_router.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "tests/support/widget_input.h"

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QPointF at(2, 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// What the application does with a typed key: the shortcut check goes to the focus widget first,
// and only when nobody takes it over and no shortcut matches does the press follow.
bool TypeKey(QWidget* focus, int key, Qt::KeyboardModifiers modifiers, bool* pressSent) {
    QKeyEvent check(QEvent::ShortcutOverride, key, modifiers);
    check.ignore();
    QApplication::sendEvent(focus, &check);
    *pressSent = false;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(focus, &press);
    *pressSent = true;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(focus, &release);
    return check.isAccepted();
}

// A widget that notes the keys delivered to it; it may leave them to its parent.
class KeyTarget : public QWidget {
public:
    explicit KeyTarget(QWidget* parent = nullptr, bool accept = true) : QWidget(parent), accept_(accept) {
        setFocusPolicy(Qt::StrongFocus);
    }
    std::vector<int> pressed;
    std::vector<int> released;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        pressed.push_back(event->key());
        if (!accept_) event->ignore();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        released.push_back(event->key());
        if (!accept_) event->ignore();
    }

private:
    bool accept_;
};

class KeyRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::InstallKeyRouter();
        plat::ClearKeyStates();
        window = std::make_unique<KeyTarget>();
        view = new KeyTarget(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(view);
    }
    void TearDown() override {
        window.reset();
        plat::RemoveKeyRouter();
    }

    // Installs a recording handler on a widget that consumes the keys it is told to.
    void Record(QWidget* widget, std::vector<plat::KeyMessage>* seen, std::vector<int> consume) {
        plat::SetPreTranslateHandler(widget, [seen, consume](const plat::KeyMessage& m) {
            seen->push_back(m);
            return std::find(consume.begin(), consume.end(), static_cast<int>(m.wParam)) != consume.end();
        });
    }

    std::unique_ptr<KeyTarget> window;
    KeyTarget* view = nullptr;
};

TEST_F(KeyRouterTest, HandlerConsumesOrPassesKeys) {
    std::vector<plat::KeyMessage> seen;
    Record(view, &seen, {'A'});
    plat::SendKey(view, 'A', true);
    plat::SendKey(view, 'B', true);
    plat::SendKey(view, 'B', false);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, plat::WM_KEYDOWN);
    EXPECT_EQ(seen[0].wParam, static_cast<uintptr_t>('A'));
    EXPECT_EQ(seen[0].lParam, 1);
    EXPECT_EQ(seen[2].message, plat::WM_KEYUP);
    EXPECT_LT(seen[2].lParam, 0);
    // The consumed key never reached the widget; the other one did, down and up.
    EXPECT_EQ(view->pressed, std::vector<int>{Qt::Key_B});
    EXPECT_EQ(view->released, std::vector<int>{Qt::Key_B});
}

TEST_F(KeyRouterTest, KeysWalkUpOnceThroughTheParents) {
    auto* leaf = new KeyTarget(view, /*accept=*/false);
    std::vector<plat::KeyMessage> leafSeen, windowSeen;
    Record(leaf, &leafSeen, {});
    Record(window.get(), &windowSeen, {'W'});
    plat::SendKey(leaf, 'W', true);
    plat::SendKey(leaf, 'Q', true);
    // Each handler saw each key once, although the unconsumed key went on from the leaf to its
    // parents when the leaf left it.
    EXPECT_EQ(leafSeen.size(), 2u);
    EXPECT_EQ(windowSeen.size(), 2u);
    EXPECT_EQ(leaf->pressed, std::vector<int>{Qt::Key_Q});
    EXPECT_EQ(view->pressed, std::vector<int>{Qt::Key_Q});
}

TEST_F(KeyRouterTest, AcceleratorsSendTheirCommand) {
    std::vector<unsigned> sent;
    plat::SetAcceleratorTable(window.get(),
                              {{plat::FVIRTKEY | plat::FCONTROL, 'N', 57600},
                               {plat::FVIRTKEY | plat::FSHIFT, plat::VK_DELETE, 57635},
                               {plat::FVIRTKEY, plat::VK_F6, 57650}},
                              [&sent](unsigned id) { sent.push_back(id); });
    plat::SendKey(view, 'N', true, false, plat::kModCtrl);
    plat::SendKey(view, 'N', false, false, plat::kModCtrl);                   // releases send nothing
    plat::SendKey(view, 'N', true, false, plat::kModCtrl | plat::kModShift);  // modifiers must match exactly
    plat::SendKey(view, plat::VK_DELETE, true, false, plat::kModShift);
    plat::SendKey(view, plat::VK_DELETE, true, true, plat::kModShift);  // and on auto-repeat
    EXPECT_EQ(sent, (std::vector<unsigned>{57600, 57635, 57635}));
    EXPECT_EQ(view->pressed, std::vector<int>{Qt::Key_N});  // only the unmatched Ctrl+Shift+N
    EXPECT_EQ(view->released, std::vector<int>{Qt::Key_N});

    // A handler that takes the key hides the accelerator (a bound F6 hides the pane key).
    std::vector<plat::KeyMessage> seen;
    Record(view, &seen, {plat::VK_F6});
    plat::SendKey(view, plat::VK_F6, true);
    EXPECT_EQ(sent.size(), 3u);
    plat::SetPreTranslateHandler(view, {});
    plat::SendKey(view, plat::VK_F6, true);
    EXPECT_EQ(sent.back(), 57650u);
}

TEST_F(KeyRouterTest, ModalDialogsKeepTheMainWindowsKeys) {
    std::vector<unsigned> sent;
    plat::SetAcceleratorTable(window.get(), {{plat::FVIRTKEY | plat::FCONTROL, 'N', 57600}},
                              [&sent](unsigned id) { sent.push_back(id); });
    auto* dialog = new QDialog(window.get());
    dialog->setModal(true);
    auto* edit = new KeyTarget(dialog);
    plat::SendKey(edit, 'N', true, false, plat::kModCtrl);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(edit->pressed, std::vector<int>{Qt::Key_N});

    dialog->setModal(false);  // a modeless tool window still reaches them
    plat::SendKey(edit, 'N', true, false, plat::kModCtrl);
    EXPECT_EQ(sent, std::vector<unsigned>{57600});
}

TEST_F(KeyRouterTest, KeyStatesFollowTheKeys) {
    short inHandler = 0;
    plat::SetPreTranslateHandler(view, [&inHandler](const plat::KeyMessage& m) {
        inHandler = plat::GetKeyState(static_cast<int>(m.wParam));
        return false;
    });
    plat::SendKey(view, plat::VK_SHIFT, true);
    EXPECT_TRUE(plat::IsKeyDown(plat::VK_SHIFT));
    EXPECT_LT(inHandler, 0);  // down while its own message is handled
    plat::SendKey(view, 'A', true, false, plat::kModShift | plat::kModCtrl);
    EXPECT_TRUE(plat::IsKeyDown(plat::VK_CONTROL));  // taken from the key's modifiers
    EXPECT_TRUE(plat::IsKeyDown('A'));
    plat::SendKey(view, 'A', false, false, plat::kModShift);
    EXPECT_FALSE(plat::IsKeyDown('A'));
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_CONTROL));
    plat::SendKey(view, plat::VK_SHIFT, false);
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_SHIFT));
    plat::SendKey(view, plat::VK_MENU, true);
    EXPECT_TRUE(plat::IsKeyDown(plat::VK_MENU));
    plat::SendKey(view, plat::VK_MENU, false);
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_MENU));

    // Every press toggles bit 0; auto-repeats do not.
    plat::SendKey(view, plat::VK_CAPITAL, true);
    plat::SendKey(view, plat::VK_CAPITAL, true, true);
    plat::SendKey(view, plat::VK_CAPITAL, false);
    EXPECT_EQ(plat::GetKeyState(plat::VK_CAPITAL), 1);
    plat::SendKey(view, plat::VK_CAPITAL, true);
    plat::SendKey(view, plat::VK_CAPITAL, false);
    EXPECT_EQ(plat::GetKeyState(plat::VK_CAPITAL), 0);

    // Mouse events carry the modifiers and buttons too.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(plat::IsKeyDown(plat::VK_CONTROL));
    EXPECT_TRUE(plat::IsKeyDown(plat::VK_LBUTTON));
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_CONTROL));
    EXPECT_FALSE(plat::IsKeyDown(plat::VK_LBUTTON));
}

TEST_F(KeyRouterTest, AutoRepeatAndAltShowInTheMessage) {
    std::vector<plat::KeyMessage> seen;
    Record(view, &seen, {});
    plat::SendKey(view, plat::VK_SUBTRACT, true);
    plat::SendKey(view, plat::VK_SUBTRACT, true, true);
    plat::SendKey(view, plat::VK_SUBTRACT, false);
    plat::SendKey(view, 'G', true, false, plat::kModAlt);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].wParam, static_cast<uintptr_t>(plat::VK_SUBTRACT));  // the numeric pad's minus
    EXPECT_FALSE(seen[0].lParam & plat::kKeyRepeatBit);
    EXPECT_TRUE(seen[1].lParam & plat::kKeyRepeatBit);
    EXPECT_EQ(seen[2].message, plat::WM_KEYUP);
    EXPECT_EQ(seen[3].message, plat::WM_SYSKEYDOWN);
    EXPECT_TRUE(seen[3].lParam & plat::kKeyAltBit);
}

TEST_F(KeyRouterTest, WidgetsThatGoTakeTheirHandlersWithThem) {
    auto* doomed = new KeyTarget(view);
    int calls = 0;
    plat::SetPreTranslateHandler(doomed, [&calls, doomed](const plat::KeyMessage&) {
        ++calls;
        delete doomed;  // a key that closes its own window
        return false;
    });
    std::vector<plat::KeyMessage> parentSeen;
    Record(view, &parentSeen, {});
    plat::SendKey(doomed, 'X', true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(parentSeen.empty());  // nothing left to deliver once the widget was gone
    EXPECT_TRUE(view->pressed.empty());
    plat::SendKey(view, 'X', true);
    EXPECT_EQ(parentSeen.size(), 1u);
}

// A widget that cuts its own connections before it goes (as a tree control does) sends the router
// no destroyed signal; what it or a widget after it at its address registered must not pass to
// the next widget made there.
TEST_F(KeyRouterTest, AWidgetMadeWhereAnotherWentGetsNoneOfItsKeys) {
    alignas(KeyTarget) unsigned char place[sizeof(KeyTarget)];
    std::vector<unsigned> sent;
    for (int round = 0; round < 2; ++round) {
        auto* gone = new (place) KeyTarget(view);
        plat::SetAcceleratorTable(gone, {{plat::FVIRTKEY | plat::FCONTROL, 'X', 57635}},
                                  [&sent](unsigned id) { sent.push_back(id); });
        std::vector<plat::KeyMessage> seen;
        Record(gone, &seen, {});
        if (round == 0) QObject::disconnect(gone, nullptr, gone, nullptr);
        gone->~KeyTarget();
    }
    auto* next = new (place) KeyTarget(view);
    std::vector<plat::KeyMessage> seen;
    Record(next, &seen, {});
    plat::SendKey(next, 'X', true, false, plat::kModCtrl);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(next->pressed, std::vector<int>{Qt::Key_X});
    next->~KeyTarget();
}

// A parent's handler that deletes the widget the key was sent to and leaves the key: nothing is
// left to deliver it to; and a key typed meanwhile, at the focus widget, is routed as typed keys
// are.
TEST_F(KeyRouterTest, AKeyWhoseWidgetAParentDeletesGoesNoFurther) {
    auto* doomed = new KeyTarget(view);
    std::vector<plat::KeyMessage> viewSeen, windowSeen;
    Record(window.get(), &windowSeen, {});
    plat::SetPreTranslateHandler(view, [&](const plat::KeyMessage& m) {
        viewSeen.push_back(m);
        if (m.wParam != 'X' || m.message != plat::WM_KEYDOWN || !doomed) return false;
        delete doomed;
        doomed = nullptr;
        QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_K, Qt::NoModifier);
        QApplication::sendEvent(view, &check);
        return false;
    });
    testing_support::FocusWidget(view);
    plat::SendKey(doomed, 'X', true);
    EXPECT_EQ(doomed, nullptr);
    ASSERT_EQ(viewSeen.size(), 2u);
    EXPECT_EQ(viewSeen[1].wParam, static_cast<uintptr_t>('K'));
    EXPECT_EQ(windowSeen.size(), 2u);  // both keys walked on up
    EXPECT_TRUE(view->pressed.empty());
}

// A typed key whose handling deletes the focus widget, in the widget's own handler (which takes
// the key or not) or in the accelerator it reaches: the press that follows the shortcut check then
// comes to whatever has the focus now, and it is neither routed nor delivered a second time.
TEST_F(KeyRouterTest, AKeyThatDeletesItsWidgetRunsOnce) {
    enum Branch { kHandlerLeavesIt, kHandlerTakesIt, kAccelerator };
    for (Branch branch : {kHandlerLeavesIt, kHandlerTakesIt, kAccelerator}) {
        SCOPED_TRACE(branch);
        auto* doomed = new KeyTarget(view);
        doomed->show();
        testing_support::FocusWidget(doomed);
        ASSERT_EQ(QApplication::focusWidget(), doomed);
        int runs = 0;
        const auto closeWindow = [&runs, doomed] {
            ++runs;
            delete doomed;
        };
        if (branch == kAccelerator) {
            plat::SetAcceleratorTable(window.get(), {{plat::FVIRTKEY | plat::FCONTROL, 'N', 57600}},
                                      [&closeWindow](unsigned) { closeWindow(); });
        } else {
            plat::SetPreTranslateHandler(doomed, [&closeWindow, branch](const plat::KeyMessage& m) {
                if (m.message != plat::WM_KEYDOWN) return false;
                closeWindow();
                return branch == kHandlerTakesIt;
            });
        }
        QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
        check.ignore();
        QApplication::sendEvent(doomed, &check);
        EXPECT_TRUE(check.isAccepted());
        // As the window system does: the press goes to the focus widget, or to the window.
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
        QApplication::sendEvent(focus ? focus : window.get(), &press);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(view->pressed.empty());
        EXPECT_TRUE(window->pressed.empty());
        plat::SetAcceleratorTable(window.get(), {}, {});
    }
}

// The same when the key's handling only hides the focus widget (an undone step drops the page that
// holds a field): the press then comes to the widget that took the focus, or to the window, and
// runs nothing a second time.
TEST_F(KeyRouterTest, AKeyThatHidesItsWidgetRunsOnce) {
    enum Branch { kHandlerTakesIt, kAccelerator };
    for (Branch branch : {kHandlerTakesIt, kAccelerator}) {
        SCOPED_TRACE(branch);
        auto* field = new KeyTarget(view);
        field->show();
        testing_support::FocusWidget(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        int runs = 0;
        const auto dropPage = [&runs, field] {
            ++runs;
            field->hide();
        };
        if (branch == kAccelerator) {
            plat::SetAcceleratorTable(window.get(), {{plat::FVIRTKEY | plat::FALT, plat::VK_BACK, 57643}},
                                      [&dropPage](unsigned) { dropPage(); });
        } else {
            plat::SetPreTranslateHandler(field, [&dropPage](const plat::KeyMessage& m) {
                if (m.message != plat::WM_SYSKEYDOWN) return false;
                dropPage();
                return true;
            });
        }
        QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Backspace, Qt::AltModifier);
        check.ignore();
        QApplication::sendEvent(field, &check);
        EXPECT_TRUE(check.isAccepted());
        ASSERT_NE(QApplication::focusWidget(), field);
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::AltModifier);
        QApplication::sendEvent(focus ? focus : window.get(), &press);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(field->pressed.empty());
        EXPECT_TRUE(view->pressed.empty());
        EXPECT_TRUE(window->pressed.empty());
        plat::SetAcceleratorTable(window.get(), {}, {});
        plat::SetPreTranslateHandler(field, {});
        delete field;
    }
}

// Typed keys come to the focus widget after the shortcut check; the router decides there, so a
// key a handler takes wins over any shortcut, and the press that follows is not routed again.
TEST_F(KeyRouterTest, TypedKeysAreRoutedOnceAtTheShortcutCheck) {
    window->show();
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (!window->isActiveWindow() && clock.elapsed() < 5000) QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);

    // Takes the press of G and leaves every release, as the shortcut dispatch does.
    std::vector<plat::KeyMessage> seen;
    plat::SetPreTranslateHandler(view, [&seen](const plat::KeyMessage& m) {
        seen.push_back(m);
        return m.wParam == 'G' && (m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN);
    });
    bool pressSent = false;
    EXPECT_TRUE(TypeKey(view, Qt::Key_G, Qt::AltModifier, &pressSent));  // taken over: no shortcut runs
    ASSERT_EQ(seen.size(), 2u);                                          // down and up, once each
    EXPECT_EQ(seen[0].message, plat::WM_SYSKEYDOWN);
    EXPECT_EQ(seen[1].message, plat::WM_SYSKEYUP);
    EXPECT_TRUE(view->pressed.empty());
    EXPECT_EQ(view->released, std::vector<int>{Qt::Key_G});  // the release was left to the widget

    seen.clear();
    EXPECT_FALSE(TypeKey(view, Qt::Key_K, Qt::NoModifier, &pressSent));  // left to shortcuts
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(view->pressed, std::vector<int>{Qt::Key_K});
    EXPECT_FALSE(plat::IsKeyDown('K'));

    // A key nobody takes runs its shortcut instead of reaching the widget; typed again, it is
    // routed again.
    int shortcutRuns = 0;
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), window.get());
    QObject::connect(&shortcut, &QShortcut::activated, [&shortcutRuns] { ++shortcutRuns; });
    seen.clear();
    view->pressed.clear();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(TypeKey(view, Qt::Key_K, Qt::ControlModifier, &pressSent));
    EXPECT_EQ(shortcutRuns, 2);
    EXPECT_EQ(seen.size(), 4u);
    // Held down, with no release in between.
    for (int i = 0; i < 2; ++i) plat::SendKey(view, 'K', true, true, plat::kModCtrl);
    EXPECT_EQ(shortcutRuns, 4);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(view->pressed.empty());
}

}  // namespace
