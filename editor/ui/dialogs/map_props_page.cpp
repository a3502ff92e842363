/*
 * Base of the Map Properties pages. Each page is a captionless child dialog. FilterKeys installs
 * the page's key filter on the page and its children; the filter swallows Escape and turns Enter
 * into Apply.
 */
#include "editor/ui/dialogs/map_props_page.h"

#include <QKeyEvent>

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CMapPropsPage::CMapPropsPage(plat::DialogTemplate dialogTemplate)
    : plat::DialogBase(std::move(dialogTemplate)) {}

void CMapPropsPage::FilterKeys() {
    // The filter is removed first, so a repeated call leaves a single filter on each widget.
    removeEventFilter(this);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
}

bool CMapPropsPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return plat::DialogBase::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) return true;
    if (!IsEnter(key)) return plat::DialogBase::eventFilter(watched, event);
    // Apply runs on the press only; both the press and the release of Enter are eaten.
    if (type == QEvent::KeyPress) Apply();
    return true;
}

plat::DialogTemplate MapPropsPageTemplate(int id, int cx, int cy) {
    plat::DialogTemplate t;
    t.id = id;
    t.cx = cx;
    t.cy = cy;
    t.style = plat::WS_CHILD | plat::DS_CONTROL | plat::DS_SETFONT;
    return t;
}
