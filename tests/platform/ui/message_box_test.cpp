/*
 * Tests ShowMessageBox and its answerers. A ScopedMessageBoxAnswerer sets, for the life of its
 * scope, a function that gets the request and returns the answer in place of the user. Answerers
 * nest, the inner one answering while it lives. With no answerer, the offscreen run returns the
 * default button picked by the style flags.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MessageBox, AnAnswererAnswersInsteadOfTheUser) {
    std::vector<plat::MessageBoxRequest> asked;
    {
        // The answerer ends at the closing brace, so asked is checked after it.
        plat::ScopedMessageBoxAnswerer answer([&](const plat::MessageBoxRequest& r) {
            asked.push_back(r);
            return plat::IDNO;
        });
        EXPECT_EQ(
            plat::ShowMessageBox(nullptr, "Save changes?", "ZIV", plat::MB_YESNO | plat::MB_ICONQUESTION),
            plat::IDNO);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Save changes?"));
    EXPECT_EQ(asked[0].caption, QStringLiteral("ZIV"));
    EXPECT_EQ(asked[0].style, plat::MB_YESNO | plat::MB_ICONQUESTION);
}

TEST(MessageBox, AnswerersNest) {
    plat::ScopedMessageBoxAnswerer outer([](const plat::MessageBoxRequest&) { return plat::IDRETRY; });
    {
        plat::ScopedMessageBoxAnswerer inner([](const plat::MessageBoxRequest&) { return plat::IDABORT; });
        EXPECT_EQ(plat::ShowMessageBox(nullptr, "x", "y", plat::MB_ABORTRETRYIGNORE), plat::IDABORT);
    }
    // Once inner has ended, outer answers again.
    EXPECT_EQ(plat::ShowMessageBox(nullptr, "x", "y", plat::MB_ABORTRETRYIGNORE), plat::IDRETRY);
}

// Offscreen, with nobody to press a button, the default button answers.
TEST(MessageBox, OffscreenWithoutAnswererTakesTheDefaultButton) {
    EXPECT_EQ(plat::ShowMessageBox(nullptr, "text", "caption", plat::MB_OK), plat::IDOK);
    // MB_DEFBUTTON2 picks the second button of Yes/No, No; MB_DEFBUTTON3 picks Cancel of
    // Yes/No/Cancel.
    EXPECT_EQ(plat::ShowMessageBox(nullptr, "text", "caption", plat::MB_YESNO | plat::MB_DEFBUTTON2),
              plat::IDNO);
    EXPECT_EQ(plat::ShowMessageBox(nullptr, "text", "caption", plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3),
              plat::IDCANCEL);
    EXPECT_EQ(plat::DefaultMessageBoxAnswer(plat::MB_RETRYCANCEL), plat::IDRETRY);
    // A default button beyond the set falls back to the first.
    EXPECT_EQ(plat::DefaultMessageBoxAnswer(plat::MB_OKCANCEL | plat::MB_DEFBUTTON3), plat::IDOK);
}
