#pragma once
// CMapPropsPage: the base of the Map Properties dialog's pages (child
// dialogs in its tab control). The controls of a page post message 12777 to
// it with a code saying which value changed and, for colours, the colour.
// Inside a page Escape does nothing and Enter applies the page, so that
// neither closes the dialog while the user types.
#include "platform/ui/dialog_base.h"

inline constexpr unsigned kMapPropsNotify = 12777;
inline constexpr uintptr_t kMapNexusCode = 12778;
inline constexpr uintptr_t kMapFogCode = 12779;  // fog i: 12779 + i
inline constexpr uintptr_t kMapSunColorCode = 12783;
inline constexpr uintptr_t kMapAmbientCode = 12784;
inline constexpr uintptr_t kMapAzimuthCode = 12785;
inline constexpr uintptr_t kMapElevationCode = 12786;

class CMapPropsPage : public plat::DialogBase {
public:
    explicit CMapPropsPage(plat::DialogTemplate dialogTemplate);

    // Writes what the page shows into the document; the base does nothing.
    virtual void Apply() {}

    // Puts the page's key filter on the page and every control it holds now.
    void FilterKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A page never ends by itself.
    void OnOK() override {}
    void OnCancel() override {}
};

// A page's template: a child dialog of the size (dialog units), no caption.
plat::DialogTemplate MapPropsPageTemplate(int id, int cx, int cy);
