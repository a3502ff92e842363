#pragma once
// The editor's own window classes, registered by name so that dialog
// templates (platform/ui's DialogTemplate) can place them: the integer and
// real spin edits, the colour edit, the collapsible panel and the bitmap
// viewer's window. The dialog code reaches each control through its id
// (GetDlgItem) as its class (CSpinEdit, CFloatSpinEdit, CRgbEdit,
// CPullDownPanel). Other controls register their own classes the same way,
// through plat::RegisterControlClass.
#include <cstdint>

inline constexpr const char* kSpinEditClass = "ZK_SpinEdit";
inline constexpr const char* kFloatSpinEditClass = "ZK_FSpinEdit";
inline constexpr const char* kRgbEditClass = "ZK_RgbEdit";
inline constexpr const char* kPullDownPanelClass = "ZK_PDViewCtrl";
inline constexpr const char* kBitmapViewerClass = "ZK_BMViewerCtrl";

enum : uint32_t {
    kSpinEditClassBit = 1,
    kFloatSpinEditClassBit = 2,
    kRgbEditClassBit = 4,
    kPullDownPanelClassBit = 8,
    kBitmapViewerClassBit = 16,
};

// The classes this process registered; bits are never cleared.
extern uint32_t g_registeredControlClasses;

// Registers the classes of the mask's bits (1, 2, 4, 8, 16 in that order)
// that are not registered yet; a name already known counts as registered.
// Bits above 16 are ignored. True unless a registration failed (the bits
// before it stay registered).
bool RegisterCustomControls(uint32_t mask);
