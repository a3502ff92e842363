#pragma once
// Whether a status-bar pane shows its whole text: as wide and as high as
// the font draws it (the descent too, where an underscore lies).

#include <QFontMetrics>
#include <QLabel>

namespace status_bar_test {

inline bool ShowsWholeText(const QLabel* pane) {
    if (!pane) return false;
    const QFontMetrics metrics(pane->font());
    return metrics.horizontalAdvance(pane->text()) <= pane->contentsRect().width() &&
           metrics.height() <= pane->contentsRect().height();
}

}  // namespace status_bar_test
