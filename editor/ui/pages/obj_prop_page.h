#pragma once
// CObjPropPage: the base of the Object Properties window's pages. A page is
// a child dialog built from its own template; one instance per page class
// serves whichever object is current, bound through a pointer to the slot
// that holds the object (so the same page follows the selection without
// being rebound for every change of the slot's content).
//
// Inside a page Escape does nothing and Enter applies what was typed
// (OnEnter) without pressing a default button. Spin edits notify the page
// with kPageSpinNotify, their id and a code (kBeginCode at the first arrow
// step of a press, kEndCode when it is let go, anything else a value
// change); posted messages reach OnPageMessage.
#include <cstdint>
#include <string>

#include "platform/ui/dialog_base.h"

class CLevelObj;
class PropertyPageRef;

// The message spin edits post to their page.
inline constexpr unsigned kPageSpinNotify = 0x807A;

// Ids of the header controls every page template has (where it has them).
inline constexpr int kPageHeaderStrip = 1395;  // hidden static; lines drawn at its edges
inline constexpr int kPageKindLabel = 1402;    // the object's type name
inline constexpr int kPageNameControl = 1303;  // the object's own name
inline constexpr int kPageTextureLock = 1397;

class CObjPropPage : public plat::DialogBase {
public:
    CObjPropPage(plat::DialogTemplate dialogTemplate, const char* caption);
    ~CObjPropPage() override;

    const char* Caption() const { return caption_; }
    CLevelObj** Binding() const { return binding_; }
    // The object shown, or null.
    CLevelObj* Object() const { return binding_ ? *binding_ : nullptr; }
    // The level's record this page stands for, as handed out with the
    // object's pages (pages that keep level data reach it here).
    PropertyPageRef* Record() const { return record_; }
    void SetRecord(PropertyPageRef* record) { record_ = record; }

    // --- The page's operations, with the base behaviour.
    // Nothing; a page listing objects adds it.
    virtual void AddObject(CLevelObj* object);
    // Stores the binding (the value is for pages that show a part of an
    // object); refreshes when the page window exists.
    virtual void SetObject(CLevelObj** binding, int value);
    // Re-reads the object into the controls.
    virtual void Refresh();
    // Applies what was typed.
    virtual void OnEnter();
    // Sets the controls up, once, when the window is made.
    virtual void InitControls();
    // Forgets per-object state when the window drops the page.
    virtual void Release();
    // A posted message; true when handled.
    virtual bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    virtual void OnResize(int width, int height);
    virtual void OnShow(bool show);
    // False when the page must go with the object being removed.
    virtual bool KeepForDeletedObject(CLevelObj* object);

    // Label 1402 gets the object's type name.
    void ShowObjectKind(CLevelObj* object);
    // The control's text becomes the object's name through the document
    // when it is not empty; buffer receives the text.
    void ApplyName(CLevelObj* object, std::string& buffer, int controlId);

    // Shows or hides the page; OnShow follows every change of its own show
    // state (the parent's being hidden does not count).
    void setVisible(bool visible) override;

protected:
    bool OnInitDialog() override;
    void OnMessage(const plat::Message& message) override;
    // A page never ends by itself.
    void OnOK() override {}
    void OnCancel() override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // Routes the key events of the page and its controls through the filter.
    void FilterKeys(QObject* object);

    const char* caption_;
    CLevelObj** binding_ = nullptr;
    PropertyPageRef* record_ = nullptr;
};

// A page's template: a child dialog of the size (dialog units), with the
// header strip and the type label; the name control is an edit box or a
// label as the page's template has it.
plat::DialogTemplate ObjPropPageTemplate(int id, int cx, int cy, bool nameIsEdit);
// "%3.3f" of the value's integer part plus its fraction rounded to six
// decimals (half away from zero), as the pages print their numbers.
std::string FormatPageNumber(float value);
