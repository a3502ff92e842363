/*
 * Binds the two page buttons as raised flat buttons with a light hover colour and a hover frame,
 * skipping any that is not found, then marks the current mode's button active and the other
 * inactive.
 */
#include "editor/ui/pages/world_local_buttons.h"

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/subclass_control.h"

void BindWorldLocalButtons(QWidget* page, int worldId, int localId, bool worldMode, CFlatButton*& world,
                           CFlatButton*& local) {
    world = BindDialogButton<CFlatButton>(page, worldId);
    local = BindDialogButton<CFlatButton>(page, localId);
    for (CFlatButton* button : {world, local}) {
        if (!button) continue;
        button->SetHoverBackColor(g_clrLight, 0);
        button->SetHoverFrame(true);
        button->SetFlat(false);
    }
    if (world) world->SetActive(worldMode);
    if (local) local->SetActive(!worldMode);
}
