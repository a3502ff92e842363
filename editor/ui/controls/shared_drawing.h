#pragma once
// The drawing resources the custom controls share: five system colours,
// read once, and a solid one-pixel pen in each. They are not renewed when
// the user changes the colours.
#include <QColor>
#include <QPen>

extern QColor g_clrBtnHilight;  // button highlight
extern QColor g_clrLight;       // 3-D light
extern QColor g_clrBtnFace;     // button face
extern QColor g_clrBtnShadow;   // button shadow
extern QColor g_clrDkShadow;    // 3-D dark shadow

extern QPen g_penBtnHilight;
extern QPen g_penLight;
extern QPen g_penBtnFace;
extern QPen g_penBtnShadow;
extern QPen g_penDkShadow;

// Reads the colours from the application's palette and makes the pens; the
// colours come from the application object, so this runs once it exists.
// Later calls do nothing. Every control calls it before it draws.
void InitSharedDrawing();
bool IsSharedDrawingReady();

// At exit: the pens go; a later InitSharedDrawing reads the colours again.
void FreeSharedDrawing();
