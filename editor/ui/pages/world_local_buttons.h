#pragma once
// The World and Local buttons of the position and object pages: bound as
// raised flat buttons with the light hover colour, the one of the current
// mode shown active.
class CFlatButton;
class QWidget;

void BindWorldLocalButtons(QWidget* page, int worldId, int localId, bool worldMode, CFlatButton*& world,
                           CFlatButton*& local);
