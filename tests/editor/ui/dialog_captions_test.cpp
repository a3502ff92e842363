// Every dialog, property page and preferences page that the editor builds
// from a template, opened in the running editor (the sample level open, a
// model, a sound, a path and a plain entity added) on every tab it has:
// each static text and button caption fits its control, measured with the
// font's metrics (no word cut off by wrapping or left out of the cell);
// each control lies inside the part of its dialog or page that shows (or
// that its page scrolls into view); and no two controls overlap unless one
// is a group box or frame holding the other. The walk must reach as many
// templates as the editor's sources define.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/document/string_ids.h"
#include "editor/document/textures/texture.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/app/about_dialog.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/controls/scroll_dialog.h"
#include "editor/ui/controls/snap_bar.h"
#include "editor/ui/dialogs/build_dlg.h"
#include "editor/ui/dialogs/choose_action_dlg.h"
#include "editor/ui/dialogs/enter_name_dlg.h"
#include "editor/ui/dialogs/file_properties_dlg.h"
#include "editor/ui/dialogs/find_object_dlg.h"
#include "editor/ui/dialogs/map_properties_dlg.h"
#include "editor/ui/dialogs/run_level_dlg.h"
#include "editor/ui/dialogs/script_text_dlg.h"
#include "editor/ui/dialogs/texture_bookmarks_wnd.h"
#include "editor/ui/dialogs/texture_setting_dlg.h"
#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/preferences/preferences_dlg.h"
#include "editor/ui/views/choose_renderer_dialog.h"
#include "level/entities/entity_object.h"
#include "level/entities/model_entity.h"
#include "level/entities/sound_entity.h"
#include "level/objects/object_types.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/pages/page_app_fixture.h"

namespace {

namespace fs = std::filesystem;
using page_test::Pump;

// What a widget is called in a fault: its dialog's template id, its id and
// its caption.
std::string Describe(const QWidget* control) {
    std::ostringstream out;
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* dialog = dynamic_cast<const plat::DialogBase*>(w)) {
            out << "dialog " << dialog->TemplateId() << ": ";
            break;
        }
    out << "control " << plat::ControlId(control) << " (" << plat::ControlClassName(control) << ") \""
        << plat::GetWindowText(control) << "\"";
    return out.str();
}

bool IsClass(const std::string& name, const char* className) {
    return QString::fromStdString(name).compare(QLatin1String(className), Qt::CaseInsensitive) == 0;
}

// A button's caption as drawn: mnemonic marks taken out.
QString Drawn(QString text) {
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// The room a button leaves its caption, and the caption's width.
struct CaptionRoom {
    int room = 0, needed = 0;
};

CaptionRoom ButtonRoom(const QAbstractButton* button) {
    const QFontMetrics metrics(button->font());
    const QStyle* style = button->style();
    CaptionRoom r;
    r.needed = metrics.horizontalAdvance(Drawn(button->text()));
    if (auto* flat = dynamic_cast<const CFlatButton*>(button)) {
        r.room = flat->CurrentLook().captionRect.width();
    } else if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
        const int indicator =
            style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                               nullptr, button) +
            style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                               nullptr, button);
        r.room = button->width() - indicator;
    } else {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        r.room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        if (!button->icon().isNull()) r.room -= button->iconSize().width() + 4;
    }
    return r;
}

// The owner draws an owner-drawn button: its text is not shown.
bool OwnerDrawn(uint32_t style, const std::string& className) {
    return IsClass(className, plat::kButtonClass) && (style & plat::BS_TYPEMASK) == plat::BS_OWNERDRAW;
}

// The caption of a static text, a button or a group box shows whole.
void CheckCaption(const QWidget* control, std::vector<std::string>& faults) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || label->textFormat() != Qt::PlainText) return;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QStringList pieces =
                label->wordWrap() ? line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                  : QStringList{line};
            for (const QString& piece : pieces)
                if (metrics.horizontalAdvance(piece) > room.width())
                    faults.push_back(Describe(control) + ": \"" + piece.toStdString() + "\" is " +
                                     std::to_string(metrics.horizontalAdvance(piece)) +
                                     " pixels wide in a cell of " + std::to_string(room.width()));
        }
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
        if (needed.height() > room.height())
            faults.push_back(Describe(control) + ": its lines need " + std::to_string(needed.height()) +
                             " pixels in a cell " + std::to_string(room.height()) + " high");
        return;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (button->text().isEmpty() ||
            OwnerDrawn(plat::ControlStyle(control), plat::ControlClassName(control)))
            return;
        const CaptionRoom r = ButtonRoom(button);
        if (r.needed > r.room)
            faults.push_back(Describe(control) + ": caption " + std::to_string(r.needed) +
                             " pixels wide, room for " + std::to_string(r.room));
        if (QFontMetrics(button->font()).height() > button->height())
            faults.push_back(Describe(control) + ": caption taller than the button");
        return;
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        const QFontMetrics metrics(box->font());
        if (metrics.horizontalAdvance(Drawn(box->title())) + 2 * metrics.averageCharWidth() > box->width())
            faults.push_back(Describe(control) + ": title wider than the box");
    }
}

// A button whose template gave it a caption shows it (a control that took
// the template's place shows the template's text).
void CheckTemplateCaption(const plat::DialogBase& dialog, std::vector<std::string>& faults) {
    for (const plat::ControlTemplate& c : dialog.Template().controls) {
        if (c.text.empty() || c.id <= 0 || !IsClass(c.className, plat::kButtonClass) ||
            OwnerDrawn(c.style, c.className))
            continue;
        auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(c.id));
        if (button && button->isVisible() && button->text().isEmpty())
            faults.push_back(Describe(button) + ": the template's caption \"" + c.text + "\" is not shown");
    }
}

// The area of the parent in which the child's rectangle can be seen: the
// parent itself, or the whole of what a scrolling parent scrolls through.
QRect Reachable(const QWidget* parent) {
    if (auto* scrolling = dynamic_cast<const CScrollDialog*>(parent)) {
        const QPoint at = -scrolling->ScrollPosition();
        return QRect(at, scrolling->TotalPixels().expandedTo(scrolling->ClientSize()));
    }
    return parent->rect();
}

// The control can be seen within every widget that holds it, up to its
// top-level window; a scroll area's content counts as seen.
void CheckInside(const QWidget* control, std::vector<std::string>& faults) {
    QRect r = control->geometry();
    for (const QWidget* w = control->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QWidget* holder = w->parentWidget();
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(holder); area && area->viewport() == w) {
            // Scrolled into view: what counts is the area's own place.
            r = area->geometry();
            w = area;
            continue;
        }
        if (!Reachable(w).contains(r)) {
            std::ostringstream out;
            out << Describe(control) << ": lies at (" << r.x() << "," << r.y() << " " << r.width() << "x"
                << r.height() << ") outside the " << w->width() << "x" << w->height() << " area of "
                << w->metaObject()->className();
            faults.push_back(out.str());
            return;
        }
        r.translate(w->pos());
    }
}

// Group boxes and frames hold other controls.
bool Holds(const QWidget* outer, const QWidget* inner) {
    const bool container =
        qobject_cast<const QGroupBox*>(outer) ||
        (IsClass(plat::ControlClassName(outer), plat::kStaticClass) && !qobject_cast<const QLabel*>(outer));
    return container && outer->geometry().contains(inner->geometry());
}

void CheckOverlaps(const std::vector<const QWidget*>& controls, std::vector<std::string>& faults) {
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls[i];
            const QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            if (!a->geometry().intersects(b->geometry()) || Holds(a, b) || Holds(b, a)) continue;
            faults.push_back(Describe(a) + " overlaps " + Describe(b));
        }
}

// The widgets of a class under the root (classes without a meta-object of
// their own are found by their C++ type).
template <class T>
std::vector<T*> Under(const QWidget* root) {
    std::vector<T*> found;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) found.push_back(t);
    return found;
}

// Checks the controls that show in the window now.
std::vector<std::string> LayoutFaults(const QWidget* root) {
    std::vector<std::string> faults;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (!plat::ControlClassName(w).empty() && w->isVisible()) shown.push_back(w);
    for (const QWidget* w : shown) {
        CheckCaption(w, faults);
        CheckInside(w, faults);
    }
    CheckOverlaps(shown, faults);
    if (auto* dialog = dynamic_cast<const plat::DialogBase*>(root)) CheckTemplateCaption(*dialog, faults);
    for (auto* inner : Under<plat::DialogBase>(root))
        if (inner->isVisible()) CheckTemplateCaption(*inner, faults);
    return faults;
}

// The number of template makers in the editor's sources: functions without
// arguments that give a dialog template.
int TemplatesInSources() {
    const QRegularExpression maker(QStringLiteral(R"(DialogTemplate\s+[\w:]+\(\s*\)\s*\{)"));
    int count = 0;
    for (const char* folder : {"editor", "platform"})
        for (const auto& entry : fs::recursive_directory_iterator(app_test::SourceRoot() / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            QFile file(QString::fromStdString(entry.path().string()));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = maker.globalMatch(text); it.hasNext(); it.next()) ++count;
        }
    return count;
}

class DialogCaptionsTest : public page_test::PageAppTest {
protected:
    // Checks the window in its present state, and on every tab of every
    // page tab control in it.
    void Walk(QWidget* window, const std::string& what) {
        Pump(10);
        CheckNow(window, what);
        for (CPageTabCtrl* tabs : Under<CPageTabCtrl>(window)) {
            for (int i = 0; i < tabs->PageCount(); ++i) {
                ShowPath(tabs);
                tabs->SetCurPage(i);
                Pump(10);
                CheckNow(window, what + " tab \"" + tabs->TabText(i) + "\"");
            }
        }
    }
    // Shows the pages that hold the widget in their tab controls.
    static void ShowPath(QWidget* widget) {
        for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = dynamic_cast<CPageTabCtrl*>(w->parentWidget()))
                for (int i = 0; i < tabs->PageCount(); ++i)
                    if (tabs->Page(i) == w) tabs->SetCurPage(i);
    }
    void CheckNow(QWidget* window, const std::string& what) {
        for (const std::string& fault : LayoutFaults(window)) faults.push_back(what + ": " + fault);
        if (auto* dialog = dynamic_cast<plat::DialogBase*>(window)) walked.insert(dialog->TemplateId());
        for (auto* inner : Under<plat::DialogBase>(window))
            if (inner->isVisible()) walked.insert(inner->TemplateId());
    }
    // Runs a modal dialog and walks it while it is open.
    void WalkModal(plat::DialogBase& dialog, const std::string& what) {
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
            Walk(&d, what);
            return plat::IDCANCEL;
        });
        dialog.DoModal();
    }
    template <class Entity>
    Entity* Add(uint32_t type) {
        auto* entity = static_cast<Entity*>(CLevelObj::Create(type));
        EXPECT_TRUE(doc->InsertObject(entity, gLevelState.root));
        return entity;
    }

    std::vector<std::string> faults;
    std::set<int> walked;
};

TEST_F(DialogCaptionsTest, EveryDialogAndPageShowsItsCaptionsWholeAndItsControlsInside) {
    QWidget* frame = app_->MainFrame();

    // The main frame's bars: the snap bar in the Edit bar, the Textures page
    // with its preview cells.
    for (CSnapBar* snap : Under<CSnapBar>(frame)) Walk(snap, "snap bar");
    if (CBrowserPage* browser = GetBrowserPage()) {
        ShowPath(browser);
        for (int i = 0; i < browser->PanelCount(); ++i)
            if (CPullDownPanel* panel = browser->GetPanel(i)) panel->Expand(true);
        Walk(browser, "Textures page");
    }

    // The Object Properties window over every kind of object.
    Add<CModelEntity>(OBJ_MODEL);
    Add<CSoundEntity>(OBJ_SOUND);
    Add<CEntityObj>(OBJ_PATH);
    Add<CEntityObj>(OBJ_ENTITY);
    for (uint32_t type :
         {OBJ_BLOCK, OBJ_GROUP, OBJ_START, OBJ_LIGHT, OBJ_MODEL, OBJ_SOUND, OBJ_PATH, OBJ_ENTITY}) {
        CLevelObj* object = FindType(type);
        ASSERT_NE(object, nullptr) << std::hex << type;
        ShowPagesOf(object);
        Walk(Window(), "Object Properties of " + std::to_string(type));
    }
    doc->SetScope(gLevelState.root, 0, 0);
    doc->Select(gLevelState.root);
    doc->ShowPropertiesWindow(1);
    Walk(Window(), "Object Properties of the root");

    CTextureBookmarksWnd bookmarks(frame);
    ASSERT_TRUE(bookmarks.CreateModeless(frame));
    bookmarks.show();
    Walk(&bookmarks, "Texture Bookmarks");

    // The modal dialogs.
    {
        CAboutDlg d(frame);
        WalkModal(d, "About");
    }
    {
        CChooseRendererDlg d(CChooseRendererDlg::kDefaultName, CChooseRendererDlg::kDefaultName,
                             program().string(), frame);
        WalkModal(d, "Choose renderer");
    }
    {
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
            Walk(&d, "three-button message box");
            return plat::IDCANCEL;
        });
        ButtonMessageBox("Texture missing. Use the default texture?", kStrYes, kStrYesToAll, kStrCancel);
    }
    {
        CBuildDlg d({}, frame);
        WalkModal(d, "Build");
    }
    {
        CRunLevelDlg d({}, frame);
        WalkModal(d, "Run Level");
    }
    {
        CFindObjectDlg d(doc, frame);
        WalkModal(d, "Find Object");
    }
    {
        CEnterNameDlg d(frame);
        WalkModal(d, "Enter Name");
    }
    {
        CMapPropertiesDlg d(frame);
        WalkModal(d, "Map Properties");
    }
    {
        CChooseActionDlg d(&doc->scripts, "", frame);
        WalkModal(d, "Choose Action");
    }
    {
        CScriptTextDlg d(frame);
        WalkModal(d, "script text");
    }
    {
        CFilePropertiesDlg d(nullptr, frame);
        WalkModal(d, "File Properties");
    }
    {
        CTexture texture;
        texture.Create(32, 16, 8);
        texture.SetName("stone");
        CMaterialEntry record;
        CTextureSettingDlg d(&texture, &record, frame);
        WalkModal(d, "Texture Setting");
    }
    {
        CWadManagerDlg d(*doc, frame);
        WalkModal(d, "WAD Manager");
    }
    {
        CPreferencesDlg d(frame);
        WalkModal(d, "Preferences");
    }

    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
    EXPECT_EQ(int(walked.size()), TemplatesInSources()) << "a dialog template is not walked";
}

}  // namespace
