/*
 * Builds the dockable Project bar: a tab control whose pages the other parts of the editor add and
 * remove by name. It keeps a separate width and height for each docking orientation and for
 * floating, updating them on every resize, move or float change. SaveState and LoadState exchange
 * these six sizes with the frame, and the encode and decode functions turn them into a fixed-size
 * little-endian blob for the settings.
 */
#include "editor/ui/app/project_bar.h"

#include <QFont>
#include <QFontDatabase>
#include <QMainWindow>
#include <QResizeEvent>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/ui/controls/page_tab_ctrl.h"
#include "level/services/settings_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"

namespace {

// Writes the value's four bytes lowest first, so -1 becomes FF FF FF FF.
void PutI32(uint8_t* at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Reads back what PutI32 wrote; the cast through uint32_t returns FF FF FF FF as -1.
int32_t GetI32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

CProjectBar::CProjectBar(QWidget* parent) : QDockWidget(parent) {
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    // Floating and re-docking both change which size pair applies, so each of them records the
    // current size.
    QObject::connect(this, &QDockWidget::topLevelChanged, this, [this](bool) { OnSize(); });
    QObject::connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea) { OnSize(); });
}

CProjectBar::~CProjectBar() = default;

bool CProjectBar::Create(const char* title, QWidget* parent, int width, int height, int id) {
    if (parent && parent != parentWidget()) setParent(parent);
    setWindowTitle(plat::FromNameText(title ? title : ""));
    setObjectName(QStringLiteral("ProjectBar"));
    plat::SetControlId(this, id);
    // All three orientations start at the same width and height until the user resizes the bar in
    // each one.
    state_.horzWidth = state_.vertWidth = state_.floatWidth = width;
    state_.horzHeight = state_.vertHeight = state_.floatHeight = height;

    tabs_ = new CPageTabCtrl(this);
    plat::SetControlId(tabs_, kTabControlId);
    // Tabs at the bottom by default; a non-zero option puts them on top.
    tabs_->SetLayoutFlags(gSettings.session.projectBarOption == 0 ? CPageTabCtrl::kTabsAtBottom : 0);
    // The system's GUI font; a stock font always exists here.
    tabs_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setWidget(tabs_);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(width, height);
    show();
    return true;
}

namespace {

// The tabs keep this order whichever page is made first: a level's scripts
// are scanned (and the Resources page made) before its Objects page.
int PageRank(const std::string& name) {
    static const char* const kOrder[] = {"Objects", "Views", "Textures", "Resources"};
    for (int i = 0; i < 4; ++i)
        if (name == kOrder[i]) return i;
    return 4;
}

}  // namespace

void CProjectBar::AddPage(QWidget* page, const char* tabName) {
    if (!tabs_ || !page) return;
    const std::string name = tabName ? tabName : "";
    int at = tabs_->PageCount();
    while (at > 0 && PageRank(tabs_->TabText(at - 1)) > PageRank(name)) --at;
    // Landing at the end needs only an append; anything else means removing all the tabs and
    // adding them back in the new order.
    if (at == tabs_->PageCount()) {
        tabs_->AddWindowPage(tabName, page, true);
        return;
    }
    std::vector<std::pair<QWidget*, std::string>> pages;
    for (int i = 0; i < tabs_->PageCount(); ++i) pages.emplace_back(tabs_->Page(i), tabs_->TabText(i));
    pages.insert(pages.begin() + at, {page, name});
    tabs_->RemoveAllPages();
    for (auto& [window, title] : pages) {
        // Each page is hidden before it is added again, so only the page the tab control shows
        // afterwards is visible.
        window->hide();
        tabs_->AddWindowPage(title.c_str(), window, true);
    }
}

void CProjectBar::RemovePage(QWidget* page) {
    if (tabs_ && page) tabs_->RemovePage(page);
}

void CProjectBar::ControlNotify(int id, int code, const plat::NotifyInfo&) {
    if (id != kTabControlId || !tabs_) return;
    if (code == plat::TCN_SELCHANGING)
        tabs_->OnSelChanging();
    else if (code == plat::TCN_SELCHANGE)
        tabs_->OnSelChange();
}

void CProjectBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    OnSize();
}

void CProjectBar::OnSize() {
    KeepSize();
    if (tabs_) tabs_->ResizePages();
}

void CProjectBar::KeepSize() {
    // A hidden bar records nothing, so its stored sizes keep their last visible values.
    if (!isVisible()) return;
    if (isFloating()) {
        state_.floatWidth = width();
        state_.floatHeight = height();
        return;
    }
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    // With no main window as parent, the bar is treated as docked at the left and updates the
    // vertical pair.
    const Qt::DockWidgetArea area = frame ? frame->dockWidgetArea(this) : Qt::LeftDockWidgetArea;
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        state_.horzWidth = width();
        state_.horzHeight = height();
    } else {
        state_.vertWidth = width();
        state_.vertHeight = height();
    }
}

ProjectBarState CProjectBar::SaveState() const {
    return state_;
}

void CProjectBar::LoadState(const ProjectBarState& state) {
    // Each size is raised to its minimum, for example a stored vertWidth of 0 becomes kMinWidth;
    // larger values are kept as they are.
    auto fix = [](int32_t value, int minimum) { return std::max<int32_t>(value, minimum); };
    state_.horzWidth = fix(state.horzWidth, kMinWidth);
    state_.horzHeight = fix(state.horzHeight, kMinHeight);
    state_.vertWidth = fix(state.vertWidth, kMinWidth);
    state_.vertHeight = fix(state.vertHeight, kMinHeight);
    state_.floatWidth = fix(state.floatWidth, kMinWidth);
    state_.floatHeight = fix(state.floatHeight, kMinHeight);
}

void EncodeProjectBarState(const ProjectBarState& state, uint8_t out[kProjectBarStateSize]) {
    const int32_t values[6] = {state.horzWidth,  state.horzHeight, state.vertWidth,
                               state.vertHeight, state.floatWidth, state.floatHeight};
    // Six 4-byte values in this fixed order, each at offset 4 times its index.
    for (int i = 0; i < 6; ++i) PutI32(out + 4 * i, values[i]);
}

bool DecodeProjectBarState(const uint8_t* data, int32_t length, ProjectBarState& state) {
    // Any blob whose length differs from kProjectBarStateSize is rejected, leaving state
    // untouched; values are not clamped here, since LoadState does that.
    if (!data || length != kProjectBarStateSize) return false;
    state.horzWidth = GetI32(data);
    state.horzHeight = GetI32(data + 4);
    state.vertWidth = GetI32(data + 8);
    state.vertHeight = GetI32(data + 12);
    state.floatWidth = GetI32(data + 16);
    state.floatHeight = GetI32(data + 20);
    return true;
}
