#pragma once
// CSnapBar: the small bar in the Edit tool bar's place 169 that shows and
// sets the move snapping of the editor options: on or off (check box), the
// step, a power of two from 1 to 128 (track bar positions 0 to 7, the step
// written beside it), and the mode, world, local or delta (a button that
// steps through the three). The level model reads these settings when it
// moves objects; the bar only writes them. It reads them when its window is
// made; changes made elsewhere show the next time it is made. The main frame
// owns the program's one bar (the tool bar only shows it).
#include <QString>

#include "platform/ui/dialog_base.h"

class CFlatButton;

class CSnapBar : public plat::DialogBase {
public:
    static constexpr int kDialogId = 169;
    static constexpr int kSnapCheck = 1388;
    static constexpr int kModeButton = 1281;
    static constexpr int kSizeTrack = 1026;
    static constexpr int kSizeLabel = 1389;
    static constexpr int kMaxPosition = 7;

    CSnapBar();

    static plat::DialogTemplate MakeTemplate();

    // The track bar position of a snap size: the doublings from 1 until the
    // size is reached, at most 7 (16 gives 4, 20 gives 5).
    static int PositionOfSize(int32_t size);
    // The snap size of a position: 2 to its power, kept within 1 to 128.
    static int32_t SizeOfPosition(int position);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnHScroll(int id, int code, int pos) override;
    void DoDataExchange(plat::DataExchange& dx) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void EnableControls();
    void ShowMode();

    CFlatButton* mode_ = nullptr;
    int checked_ = 0;
    std::string label_ = "0";
};
