/*
 * Gives every Object Properties page its shared behaviour: a binding to an object slot, posted
 * messages offered to OnPageMessage before the dialog base, and a key filter that each widget of
 * the page passes through. OnInitDialog installs the filter on the existing widgets, then calls
 * InitControls before the first Refresh, and childEvent extends the filter to widgets added later.
 * The filter ends a field's typing step when focus leaves, swallows Escape and turns an Enter
 * press into OnEnter. The free functions build the common page header and format numbers the way
 * the pages print them.
 */
#include "editor/ui/pages/obj_prop_page.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "editor/document/properties/property_edit.h"
#include "editor/ui/controls/shared_drawing.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Both the main Return key and the keypad Enter count, so either one applies the page.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CObjPropPage::CObjPropPage(plat::DialogTemplate dialogTemplate, const char* caption)
    : plat::DialogBase(std::move(dialogTemplate)), caption_(caption) {}

CObjPropPage::~CObjPropPage() = default;

void CObjPropPage::AddObject(CLevelObj*) {}

// The int is ignored here; only the slot pointer is kept, so Object() follows later changes to
// *binding without a rebind. Before the window exists no Refresh runs, and OnInitDialog does the
// first one.
void CObjPropPage::SetObject(CLevelObj** binding, int) {
    binding_ = binding;
    if (IsCreated()) Refresh();
}

void CObjPropPage::Refresh() {}
void CObjPropPage::OnEnter() {}
void CObjPropPage::InitControls() {}
void CObjPropPage::Release() {}

bool CObjPropPage::OnPageMessage(unsigned, uintptr_t, intptr_t) {
    return false;
}

void CObjPropPage::OnResize(int, int) {}
void CObjPropPage::OnShow(bool) {}

bool CObjPropPage::KeepForDeletedObject(CLevelObj*) {
    return true;
}

void CObjPropPage::ShowObjectKind(CLevelObj* object) {
    // A null type label leaves the label empty rather than handing null to the control.
    const char* kind = CLevelObj::GetTypeLabel(object, nullptr);
    plat::SetDlgItemText(this, kPageKindLabel, kind ? kind : "");
}

void CObjPropPage::ApplyName(CLevelObj* object, std::string& buffer, int controlId) {
    // The buffer receives the control's text even when nothing is renamed; a null object, an empty
    // text or no document skips the rename.
    buffer = plat::GetDlgItemText(this, controlId);
    if (!object || buffer.empty() || !theDocument) return;
    theDocument->RenameObject(object, buffer.c_str());
}

void CObjPropPage::setVisible(bool visible) {
    // The page's own hidden flag is read before the change, so a page inside a hidden parent still
    // counts as shown, and OnShow fires only when its own state flips and the window exists.
    const bool was = !isHidden();
    plat::DialogBase::setVisible(visible);
    if (was != visible && IsCreated()) OnShow(visible);
}

bool CObjPropPage::OnInitDialog() {
    // Order matters: the base builds the controls, the filter goes on them, InitControls sets them
    // up, and Refresh runs last so the set-up controls receive the object's values.
    plat::DialogBase::OnInitDialog();
    FilterKeys(this);
    InitControls();
    Refresh();
    return false;
}

void CObjPropPage::OnMessage(const plat::Message& message) {
    // A page's handler sees each message first; only messages it leaves unhandled reach the dialog
    // base.
    if (!OnPageMessage(message.id, message.wParam, message.lParam)) plat::DialogBase::OnMessage(message);
}

void CObjPropPage::FilterKeys(QObject* object) {
    // A widget reached again, once by OnInitDialog and once by childEvent, still ends up with a
    // single filter.
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) FilterKeys(child);
}

// Controls made after the page (sub-pages, replaced controls) are filtered too.
void CObjPropPage::childEvent(QChildEvent* event) {
    plat::DialogBase::childEvent(event);
    // Before creation OnInitDialog filters the whole widget tree at once, so children added
    // earlier are skipped here.
    if (event->added() && event->child()->isWidgetType() && IsCreated()) FilterKeys(event->child());
}

bool CObjPropPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Typing into a field is one undo step until the field is left.
    if (type == QEvent::FocusOut) PropertyEdit::EndTyping(qobject_cast<QWidget*>(watched));
    // Only key presses and releases are handled further; every other event goes to the base
    // filter.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return plat::DialogBase::eventFilter(watched, event);
    // A key inside a page of our own that is itself a page (a sub-page) is
    // that page's to handle.
    for (QObject* o = watched; o && o != this; o = o->parent())
        if (o != watched && dynamic_cast<CObjPropPage*>(o)) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape is consumed on press and release so the page never cancels; Enter is consumed too,
    // but OnEnter runs only on the press, so one keystroke applies once.
    if (key == Qt::Key_Escape) return true;
    if (!IsEnter(key)) return plat::DialogBase::eventFilter(watched, event);
    if (type == QEvent::KeyPress) OnEnter();
    return true;
}

void CObjPropPage::resizeEvent(QResizeEvent* event) {
    plat::DialogBase::resizeEvent(event);
    // OnResize receives the size after the base has applied it.
    OnResize(width(), height());
}

// Two etched lines across the page at the top and bottom edges of the
// header strip.
void CObjPropPage::paintEvent(QPaintEvent* event) {
    plat::DialogBase::paintEvent(event);
    const QWidget* strip = GetDlgItem(kPageHeaderStrip);
    // Pages without the header strip get no lines.
    if (!strip) return;
    QPainter painter(this);
    // QRect::bottom() is the last row inside the strip, so bottom()+1 puts the second pair just
    // under it; each pair is a shadow line with a light line one pixel below.
    for (int y : {strip->geometry().top(), strip->geometry().bottom() + 1}) {
        painter.setPen(g_clrBtnShadow);
        painter.drawLine(0, y, width() - 1, y);
        painter.setPen(g_clrLight);
        painter.drawLine(0, y + 1, width() - 1, y + 1);
    }
}

plat::DialogTemplate ObjPropPageTemplate(int id, int cx, int cy, bool nameIsEdit) {
    using namespace plat;
    DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    t.controls = {
        {kStaticClass, kPageHeaderStrip, "", 0, 0, 227, 15, WS_CHILD | SS_LEFT, 0},
        {kStaticClass, kPageKindLabel, "Object:", 4, 4, 50, 8, label, 0},
    };
    // The name control keeps the same id either way, so Refresh and ApplyName reach it alike; the
    // edit box is taller and sits two units higher than the label.
    if (nameIsEdit)
        t.controls.push_back({kEditClass, kPageNameControl, "", 56, 2, 100, 12,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE});
    else
        t.controls.push_back({kStaticClass, kPageNameControl, "", 56, 4, 100, 8, label, 0});
    return t;
}

std::string FormatPageNumber(float value) {
    // Example: 2.5f gives whole 2 and fraction 0.5, printed "2.500"; -1.25f truncates to -1 with
    // fraction -0.25, giving "-1.250". The fraction is rounded to six places before the
    // three-place print.
    const double whole = std::trunc(double(value));
    const double fraction = std::round((double(value) - whole) * 1e6) / 1e6;
    char text[64];
    std::snprintf(text, sizeof text, "%3.3f", whole + fraction);
    return text;
}
