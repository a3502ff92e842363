/*
 * Registers the editor's custom control classes by name with the platform's dialog-template
 * registry, each paired with a factory that builds its widget when a template names the class.
 * RegisterCustomControls walks a fixed table in bit order. It skips bits the mask does not ask for
 * and bits already recorded in g_registeredControlClasses, and it stops at the first registration
 * that fails. The spin-edit factory turns on a client edge when the template asks for one. The
 * panel factory converts the template's size from dialog units to pixels before calling OnCreate.
 */
#include "editor/ui/controls/custom_controls.h"

#include <QRect>
#include <QWidget>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/spin_edit.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/dialog_units.h"

// A bit is set only after its class registered successfully, so a failed class keeps its bit clear
// and a later call tries it again.
uint32_t g_registeredControlClasses = 0;

namespace {

template <class SpinEdit>
QWidget* MakeSpinEdit(QWidget* parent, const plat::ControlTemplate& c) {
    auto* edit = new SpinEdit(parent);
    if (c.exStyle & plat::WS_EX_CLIENTEDGE) edit->SetClientEdge(true);
    return edit;
}

QWidget* MakeRgbEdit(QWidget* parent, const plat::ControlTemplate&) {
    return new CRgbEdit(parent);
}

QWidget* MakePanel(QWidget* parent, const plat::ControlTemplate& c) {
    auto* panel = new CPullDownPanel(parent);
    // MakePanel dereferences parent to read its font, so a template that places the panel needs a
    // parent widget.
    const QSize size = plat::DialogUnitsToPixels(QSize(c.cx, c.cy), plat::BaseUnitsOf(parent->font()));
    panel->OnCreate(size.width(), size.height());
    return panel;
}

// The viewer's class has no control object of its own: a template gets a
// plain window in the button face colour, which CBitmapViewerCtrl users
// make themselves.
QWidget* MakeViewerWindow(QWidget* parent, const plat::ControlTemplate&) {
    InitSharedDrawing();
    auto* window = new QWidget(parent);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, g_clrBtnFace);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    return window;
}

struct ClassEntry {
    uint32_t bit;
    const char* name;
    plat::ControlFactory factory;
};

bool RegisterOne(const ClassEntry& entry) {
    // A class of that name known already counts as registered.
    if (!plat::IsControlClassRegistered(entry.name)) plat::RegisterControlClass(entry.name, entry.factory);
    // Success is judged by whether the name is known afterwards, not by anything the register call
    // returns.
    return plat::IsControlClassRegistered(entry.name);
}

}  // namespace

bool RegisterCustomControls(uint32_t mask) {
    const ClassEntry classes[] = {
        {kSpinEditClassBit, kSpinEditClass, MakeSpinEdit<CSpinEdit>},
        {kFloatSpinEditClassBit, kFloatSpinEditClass, MakeSpinEdit<CFloatSpinEdit>},
        {kRgbEditClassBit, kRgbEditClass, MakeRgbEdit},
        {kPullDownPanelClassBit, kPullDownPanelClass, MakePanel},
        {kBitmapViewerClassBit, kBitmapViewerClass, MakeViewerWindow},
    };
    for (const ClassEntry& entry : classes) {
        // Example: with mask 2 | 8 and bit 2 already recorded, only the pull-down panel (bit 8) is
        // registered.
        if (!(mask & entry.bit) || (g_registeredControlClasses & entry.bit)) continue;
        if (!RegisterOne(entry)) return false;
        g_registeredControlClasses |= entry.bit;
    }
    return true;
}
