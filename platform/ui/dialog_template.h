#pragma once
// Dialog templates written in code: the dialog's id, caption, size in
// dialog units, font and style, and each control's window class, id, text,
// rectangle in dialog units and style bits, as the dialog resources of the
// programs gave them. CreateDialogControls turns a template's controls into
// Qt widgets at their pixel rectangles, known by their ids (control_id.h),
// and wires their notifications to the owner as the system's controls sent
// them (WM_COMMAND codes, WM_NOTIFY codes, scroll messages).
//
// Texts are bytes in the ANSI code page (ansi_text.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog_units.h"

class QWidget;

namespace plat {

// Window styles (the high word) and the class styles the controls use.
enum : uint32_t {
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,

    WS_EX_CLIENTEDGE = 0x00000200,

    DS_SETFONT = 0x40,
    DS_MODALFRAME = 0x80,
    DS_CONTROL = 0x400,
    DS_CENTER = 0x800,

    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5,
    BS_AUTO3STATE = 0x6,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    BS_LEFTTEXT = 0x20,

    ES_LEFT = 0x0,
    ES_CENTER = 0x1,
    ES_RIGHT = 0x2,
    ES_MULTILINE = 0x4,
    ES_PASSWORD = 0x20,
    ES_AUTOVSCROLL = 0x40,
    ES_AUTOHSCROLL = 0x80,
    ES_READONLY = 0x800,
    ES_WANTRETURN = 0x1000,
    ES_NUMBER = 0x2000,

    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_ICON = 0x3,
    SS_BLACKRECT = 0x4,
    SS_GRAYRECT = 0x5,
    SS_WHITERECT = 0x6,
    SS_BLACKFRAME = 0x7,
    SS_GRAYFRAME = 0x8,
    SS_WHITEFRAME = 0x9,
    SS_SIMPLE = 0xB,
    SS_LEFTNOWORDWRAP = 0xC,
    SS_BITMAP = 0xE,
    SS_ETCHEDHORZ = 0x10,
    SS_ETCHEDVERT = 0x11,
    SS_ETCHEDFRAME = 0x12,
    SS_TYPEMASK = 0x1F,
    SS_NOTIFY = 0x100,
    SS_SUNKEN = 0x1000,

    LBS_NOTIFY = 0x1,
    LBS_SORT = 0x2,
    LBS_MULTIPLESEL = 0x8,
    LBS_NOINTEGRALHEIGHT = 0x100,
    LBS_EXTENDEDSEL = 0x800,
    LBS_STANDARD = 0x00A00003,

    CBS_SIMPLE = 0x1,
    CBS_DROPDOWN = 0x2,
    CBS_DROPDOWNLIST = 0x3,
    CBS_AUTOHSCROLL = 0x40,
    CBS_SORT = 0x100,

    TBS_AUTOTICKS = 0x1,
    TBS_VERT = 0x2,
    TBS_NOTICKS = 0x10,

    LVS_REPORT = 0x1,
    LVS_LIST = 0x3,
    LVS_SINGLESEL = 0x4,
    LVS_SHOWSELALWAYS = 0x8,
    LVS_NOCOLUMNHEADER = 0x4000,

    TVS_HASBUTTONS = 0x1,
    TVS_HASLINES = 0x2,
    TVS_LINESATROOT = 0x4,
    TVS_EDITLABELS = 0x8,
    TVS_SHOWSELALWAYS = 0x20,

    TCS_BOTTOM = 0x2,
};

// Notification codes of WM_COMMAND.
enum : int {
    BN_CLICKED = 0,
    BN_DOUBLECLICKED = 5,
    STN_CLICKED = 0,
    STN_DBLCLK = 1,
    EN_SETFOCUS = 0x100,
    EN_KILLFOCUS = 0x200,
    EN_CHANGE = 0x300,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
    CBN_SELCHANGE = 1,
    CBN_DBLCLK = 2,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8,
};

// Notification codes of WM_NOTIFY.
enum : int {
    NM_CLICK = -2,
    NM_DBLCLK = -3,
    NM_RCLICK = -5,
    LVN_ITEMCHANGED = -101,
    TVN_SELCHANGED = -402,
    TCN_SELCHANGE = -551,
    TCN_SELCHANGING = -552,
};

// Scroll codes of WM_HSCROLL and WM_VSCROLL (track bars send the same).
enum : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};

// The standard window classes a template may name (compared without regard
// to case, as the system compared class names).
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kListBoxClass = "LISTBOX";
inline constexpr const char* kComboBoxClass = "COMBOBOX";
inline constexpr const char* kTrackBarClass = "msctls_trackbar32";
inline constexpr const char* kTabControlClass = "SysTabControl32";
inline constexpr const char* kListViewClass = "SysListView32";
inline constexpr const char* kTreeViewClass = "SysTreeView32";

struct ControlTemplate {
    std::string className;
    int id = 0;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t style = WS_CHILD | WS_VISIBLE;
    uint32_t exStyle = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    std::vector<ControlTemplate> controls;
};

// Extra facts that WM_NOTIFY carried.
struct NotifyInfo {
    int item = -1;     // the row, tab or tree item concerned (-1: none)
    int oldItem = -1;  // the one selected before, where that applies
    int x = 0, y = 0;  // the mouse position in the control's client coordinates, for clicks
};

// Receives the notifications of the controls of a dialog. DialogBase is
// one; other owners of template controls may be one too.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void ControlCommand(int id, int code) = 0;
    virtual void ControlNotify(int id, int code, const NotifyInfo& info) = 0;
    virtual void ControlScroll(int id, int code, int pos, bool vertical) = 0;
};

// Makes the widget of a custom control class. The factory places nothing:
// the widget is moved to its rectangle and given its id afterwards.
using ControlFactory = std::function<QWidget*(QWidget* parent, const ControlTemplate& control)>;

// Registers a window class by name for templates. A registered name takes
// precedence over a standard class of the same name, so a program can
// replace a standard control with its own. Registering a name again
// replaces its factory.
void RegisterControlClass(const std::string& name, ControlFactory factory);
void UnregisterControlClass(const std::string& name);
bool IsControlClassRegistered(const std::string& name);

// Creates the controls of the template as children of parent, at their
// pixel rectangles (dialog units in the dialog's base units), with their
// ids, texts and styles. Notifications go to events, or, when it is null,
// to the nearest ancestor that is a ControlEvents. A control whose class is
// unknown is not created and reported on standard error. Returns the
// widgets in template order (null for controls not created).
std::vector<QWidget*> CreateDialogControls(QWidget* parent, const std::vector<ControlTemplate>& controls,
                                           ControlEvents* events = nullptr,
                                           DialogBaseUnits base = kMsSansSerif8BaseUnits);

// The class name and style bits that a template control was created with
// (empty and 0 for widgets not made from a template).
std::string ControlClassName(const QWidget* control);
uint32_t ControlStyle(const QWidget* control);

// Sends a WM_COMMAND notification from a control to its owner, as custom
// controls do: the nearest ancestor that is a ControlEvents gets
// (ControlId(control), code). False when there is none.
bool NotifyParent(QWidget* control, int code);

}  // namespace plat
