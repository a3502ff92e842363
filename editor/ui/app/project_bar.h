#pragma once
// CProjectBar: the dockable, resizable bar at the left of the main frame
// (title "Project", id 137) that holds the document's pages on tabs. A page
// tab control (id 1040) fills it; its tabs sit at the bottom unless
// CSessionPrefs::projectBarOption says otherwise. The bar keeps its own state
// (its sizes docked across and along, and floating) in a record of its own,
// saved under a name by the frame.
#include <QDockWidget>
#include <cstdint>

#include "platform/ui/dialog_template.h"

class CPageTabCtrl;

// The project bar's own state: its sizes in each docking state, in pixels.
struct ProjectBarState {
    int32_t horzWidth = 200, horzHeight = 320;  // docked at the top or bottom
    int32_t vertWidth = 200, vertHeight = 320;  // docked at the left or right
    int32_t floatWidth = 200, floatHeight = 320;
};

class CProjectBar : public QDockWidget, public plat::ControlEvents {
public:
    static constexpr int kBarId = 137;
    static constexpr int kTabControlId = 1040;
    static constexpr int kMinWidth = 112;
    static constexpr int kMinHeight = 164;

    explicit CProjectBar(QWidget* parent = nullptr);
    ~CProjectBar() override;

    // Makes the bar with its title, parent, size, id and the tab control
    // filling it; false when a part cannot be made.
    bool Create(const char* title, QWidget* parent, int width, int height, int id);

    // Adds an existing window as the last page under the tab name.
    void AddPage(QWidget* page, const char* tabName);
    // Removes the window's page (the window stays).
    void RemovePage(QWidget* page);

    CPageTabCtrl* Tabs() const { return tabs_; }

    // The bar's state now, and a state applied (sizes below the minimum are
    // raised to it).
    ProjectBarState SaveState() const;
    void LoadState(const ProjectBarState& state);

    // The tab control's notifications: selection changing and changed.
    void ControlCommand(int, int) override {}
    void ControlNotify(int id, int code, const plat::NotifyInfo& info) override;
    void ControlScroll(int, int, int, bool) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSize();
    // Remembers the size of the docking state the bar is in.
    void KeepSize();

    CPageTabCtrl* tabs_ = nullptr;
    ProjectBarState state_;
};

// The project bar's state as the settings keep it: six little-endian int32
// (docked across, docked along, floating; width then height each).
inline constexpr int kProjectBarStateSize = 24;
void EncodeProjectBarState(const ProjectBarState& state, uint8_t out[kProjectBarStateSize]);
// False for a length other than kProjectBarStateSize.
bool DecodeProjectBarState(const uint8_t* data, int32_t length, ProjectBarState& state);
