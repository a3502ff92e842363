/*
 * A small child dialog bar for grid snapping. A check box toggles gSettings.editor.snapping, a
 * button cycles snapMode through three icon and tooltip looks, and a trackbar picks snapSize as a
 * power of two shown in a label. The controls write straight into gSettings as the user acts.
 * OnInitDialog reads the settings once, and EnableControls greys the size and mode controls while
 * snapping is off. The bar draws an etched frame over the base paint.
 */
#include "editor/ui/controls/snap_bar.h"

#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <string>

#include "editor/document/string_ids.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/icon_resources.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/preferences/prefs_page.h"
#include "level/services/settings_records.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Icon and tooltip string id for one snap mode, indexed by snapMode.
struct ModeLook {
    int icon;
    int tooltip;
};

// By CEditorPrefs::snapMode: world, local, delta.
constexpr ModeLook kModeLooks[3] = {
    {kIconWorldSnap, kStrWorldSnap},
    {kIconLocalSnap, kStrLocalSnap},
    {kIconDeltaSnap, kStrDeltaSnap},
};

}  // namespace

plat::DialogTemplate CSnapBar::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kDialogId;
    t.cx = 82;
    t.cy = 14;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    t.controls = {
        {kButtonClass, kSnapCheck, "", 3, 3, 9, 8, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {kButtonClass, kModeButton, "", 13, 1, 12, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {kTrackBarClass, kSizeTrack, "", 26, 1, 38, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS,
         0},
        {kStaticClass, kSizeLabel, "0", 65, 3, 15, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT, 0},
    };
    return t;
}

CSnapBar::CSnapBar() : plat::DialogBase(MakeTemplate()) {}

int CSnapBar::PositionOfSize(int32_t size) {
    int position = 0;
    // Counts doublings from 1 that stay below size, capped at 128. Size 1 gives 0, size 5 gives 3
    // (1, 2 and 4 are below 5), 200 gives 7, and zero or negative gives 0.
    for (int32_t step = 1; step < size && step < 128; step *= 2) ++position;
    return position;
}

int32_t CSnapBar::SizeOfPosition(int position) {
    // Returns 2 to the power of the clamped position, so position 3 gives 8. Sizes that are not
    // powers of two are rounded up by PositionOfSize.
    return int32_t(1) << std::clamp(position, 0, kMaxPosition);
}

void CSnapBar::DoDataExchange(plat::DataExchange& dx) {
    plat::DDX_Check(dx, kSnapCheck, checked_);
    plat::DDX_Text(dx, kSizeLabel, label_);
}

bool CSnapBar::OnInitDialog() {
    const CEditorPrefs& prefs = gSettings.editor;
    // Any nonzero snapping value counts as checked.
    checked_ = prefs.snapping != 0 ? 1 : 0;
    // The label shows the stored size itself, which need not be a power of two. The thumb is
    // placed at the rounded-up position.
    label_ = std::to_string(prefs.snapSize);
    QWidget* track = GetDlgItem(kSizeTrack);
    plat::TrackBar_SetRange(track, 0, kMaxPosition);
    if (auto* slider = qobject_cast<QSlider*>(track)) slider->setTickInterval(1);
    plat::TrackBar_SetPos(track, PositionOfSize(prefs.snapSize));
    // mode_ may be null, in which case the flat look and icons are skipped.
    mode_ = BindDialogButton<CFlatButton>(this, kModeButton);
    if (mode_) {
        mode_->SetHoverFrame(true);
        mode_->SetFlat(false);
        ShowMode();
    }
    EnableControls();
    return plat::DialogBase::OnInitDialog();
}

void CSnapBar::EnableControls() {
    const bool on = gSettings.editor.snapping != 0;
    plat::EnableDlgItem(this, kSizeTrack, on);
    plat::EnableDlgItem(this, kSizeLabel, on);
    plat::EnableDlgItem(this, kModeButton, on);
}

void CSnapBar::ShowMode() {
    const int32_t mode = gSettings.editor.snapMode;
    // A mode outside 0-2 leaves the button's icon and tooltip as they were.
    if (!mode_ || mode < 0 || mode > 2) return;
    mode_->LoadIcons(kModeLooks[mode].icon);
    mode_->SetTooltipById(kModeLooks[mode].tooltip, true);
}

void CSnapBar::OnHScroll(int id, int, int) {
    if (id != kSizeTrack) return;
    // Moving the trackbar stores the power of two at once and writes the label directly, without
    // UpdateData.
    const int32_t size = SizeOfPosition(plat::TrackBar_GetPos(GetDlgItem(kSizeTrack)));
    gSettings.editor.snapSize = size;
    label_ = std::to_string(size);
    plat::SetDlgItemText(this, kSizeLabel, label_);
}

bool CSnapBar::OnCommand(int id, int code) {
    if (code != plat::BN_CLICKED) return plat::DialogBase::OnCommand(id, code);
    if (id == kSnapCheck) {
        // UpdateData(true) reads the check box into checked_ before the value is stored.
        UpdateData(true);
        gSettings.editor.snapping = checked_;
        EnableControls();
        return true;
    }
    if (id == kModeButton) {
        int32_t& mode = gSettings.editor.snapMode;
        ++mode;
        // Cycles 0, 1, 2, then back to 0; a stored mode that is out of range restarts at 0.
        if (mode > 2 || mode < 0) mode = 0;
        ShowMode();
        return true;
    }
    return plat::DialogBase::OnCommand(id, code);
}

void CSnapBar::paintEvent(QPaintEvent* event) {
    plat::DialogBase::paintEvent(event);
    const int w = width();
    const int h = height();
    // The window is too small to hold the frame.
    if (w <= 1 || h <= 2) return;
    InitSharedDrawing();
    QPainter p(this);
    // An etched frame: shadow along the left and top, light along the right
    // and bottom.
    p.setPen(g_penBtnShadow);
    // The lines start at y 1, leaving the top row as the base paint drew it.
    p.drawLine(0, h - 2, 0, 1);
    p.drawLine(0, 1, w, 1);
    p.setPen(g_penLight);
    p.drawLine(w - 1, 1, w - 1, h - 1);
    p.drawLine(w - 1, h - 1, -1, h - 1);
}
