// The script text viewer: lines shown without their line ends and cut at
// 1,024 characters, the labels, and the size kept from one opening to the
// next.
#include "editor/ui/dialogs/script_text_dlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

// What Read collects from an open viewer, so tests can compare it after the dialog has closed.
struct Shown {
    std::string action, definedIn;
    std::vector<std::string> lines;
    bool readOnly = false;
    bool caretAtEnd = false;
    QSize size;
    QRect edit;
};

// Labels come from their dialog ids, and lines come block by block from the text edit; if the edit
// is missing, the expectation fails and only the labels are filled.
Shown Read(plat::DialogBase& dialog) {
    Shown shown;
    shown.action = plat::GetDlgItemText(&dialog, kScriptTextActionLabel);
    shown.definedIn = plat::GetDlgItemText(&dialog, kScriptTextDefinedLabel);
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(kScriptTextEdit));
    EXPECT_NE(edit, nullptr);
    if (!edit) return shown;
    // Each block holds one line without its end, so "\r\n" and "\n" both split lines, and a
    // trailing "\n" gives a last empty block.
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        shown.lines.push_back(b.text().toStdString());
    shown.readOnly = edit->isReadOnly();
    shown.caretAtEnd = edit->textCursor().atEnd();
    shown.size = dialog.size();
    shown.edit = edit->geometry();
    return shown;
}

// Opens a viewer prepared by setUp; act may change it while it is open.
Shown Open(const std::function<void(CScriptTextDlg&)>& setUp,
           const std::function<void(CScriptTextDlg&)>& act = nullptr) {
    // setUp runs before DoModal; act runs only after a first pump, and a second pump lets its
    // changes and resizes settle before Read.
    Shown shown;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        testing_support::PumpEvents();
        if (act) act(static_cast<CScriptTextDlg&>(dialog));
        testing_support::PumpEvents();
        shown = Read(dialog);
        return plat::IDCANCEL;
    });
    CScriptTextDlg dialog;
    setUp(dialog);
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    return shown;
}

TEST(ScriptTextViewer, ShowsEachLineWithoutItsEndCutAt1024) {
    const std::string longLine(1500, 'x');
    // Five line ends give six lines, the last one empty; the 1500 x's are cut to 1024.
    const std::string text = "ACTION door {\r\n\tif (open) {\n" + longLine + "\r\n}\n}\n";
    const Shown shown = Open([&](CScriptTextDlg& d) {
        d.SetActionLabel("Action: door");
        d.SetDefinedInLabel("Defined in: doors.skr");
        d.SetText(text.c_str(), static_cast<long>(text.size()));
    });
    ASSERT_EQ(shown.lines.size(), 6u);
    EXPECT_EQ(shown.lines[0], "ACTION door {");
    EXPECT_EQ(shown.lines[1], "\tif (open) {");
    EXPECT_EQ(shown.lines[2], std::string(1024, 'x'));
    EXPECT_EQ(shown.lines[3], "}");
    EXPECT_EQ(shown.lines[4], "}");
    EXPECT_EQ(shown.lines[5], "");
    EXPECT_EQ(shown.action, "Action: door");
    EXPECT_EQ(shown.definedIn, "Defined in: doors.skr");
    EXPECT_TRUE(shown.readOnly);
    EXPECT_TRUE(shown.caretAtEnd);
}

TEST(ScriptTextViewer, LengthAndLabels) {
    const char text[] = "first\nsecond\nthird";
    // A length ends the text early; -1 runs to the zero.
    Shown part = Open([&](CScriptTextDlg& d) { d.SetText(text, 9); });
    EXPECT_EQ(part.lines, (std::vector<std::string>{"first", "sec"}));
    EXPECT_EQ(part.action, "Action:") << "the default labels";
    EXPECT_EQ(part.definedIn, "Defined in:");
    Shown whole = Open([&](CScriptTextDlg& d) {
        d.SetText(text, -1);
        // A null label shows an empty label.
        d.SetActionLabel(nullptr);
    });
    EXPECT_EQ(whole.lines, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(whole.action, "");

    // Set while open: shown at once.
    Shown changed = Open([&](CScriptTextDlg& d) { d.SetText(text, -1); },
                         [](CScriptTextDlg& d) {
                             d.SetText("other", -1);
                             d.SetDefinedInLabel("Defined in: b.skr");
                         });
    EXPECT_EQ(changed.lines, std::vector<std::string>{"other"});
    EXPECT_EQ(changed.definedIn, "Defined in: b.skr");
    // A null text shows a single empty line, whatever the length.
    Shown none = Open([&](CScriptTextDlg& d) { d.SetText(nullptr, 20); });
    EXPECT_EQ(none.lines, std::vector<std::string>{""});
}

TEST(ScriptTextViewer, ReopensAtTheSizeItWasGivenLast) {
    auto text = [](CScriptTextDlg& d) { d.SetText("a\nb\n", -1); };
    // At 700x520 the edit is inset 4 on the left, right and bottom and starts at y 42: 700 - 8 =
    // 692 and 520 - 42 - 4 = 474.
    const Shown enlarged = Open(text, [](CScriptTextDlg& d) { d.resize(700, 520); });
    EXPECT_EQ(enlarged.size, QSize(700, 520));
    EXPECT_EQ(enlarged.edit, QRect(4, 42, 692, 474)) << "the text fills the window below the labels";

    const Shown next = Open(text);
    EXPECT_EQ(next.size, QSize(700, 520));
    EXPECT_EQ(next.edit, QRect(4, 42, 692, 474));

    // Made tiny, the text keeps a least size; too small a size is not
    // used at the next opening.
    const Shown tiny = Open(text, [](CScriptTextDlg& d) { d.resize(14, 30); });
    EXPECT_EQ(tiny.edit.width(), 8);
    EXPECT_EQ(tiny.edit.height(), 8);
    const Shown after = Open(text);
    // A throwaway viewer gives the template size that a reopened viewer falls back to.
    EXPECT_EQ(after.size, CScriptTextDlg(nullptr).TemplateClientSize());
}

}  // namespace
