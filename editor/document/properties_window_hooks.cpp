/*
 * Implements the CZIVDoc members that reach the Object Properties window through the
 * PropertiesWindowHooks pointers; each member calls its hook only when that hook is installed, and
 * otherwise does nothing.
 */
#include "editor/document/properties_window_hooks.h"

#include "editor/document/ziv_doc.h"

// All pointers start null, as set by the struct's defaults, until the window installs them.
PropertiesWindowHookSet PropertiesWindowHooks;

// --- The document's share: forwards to the window.

void CZIVDoc::CreatePropertiesWindow(CLevelObj** propertiesObject) {
    if (PropertiesWindowHooks.create) PropertiesWindowHooks.create(propertiesObject);
}

void CZIVDoc::DestroyPropertiesWindow() {
    if (PropertiesWindowHooks.destroy) PropertiesWindowHooks.destroy();
}

int CZIVDoc::IsPropertiesWindowVisible() const {
    // When no isVisible hook is installed the result is 0, so the window counts as hidden.
    return PropertiesWindowHooks.isVisible ? PropertiesWindowHooks.isVisible() : 0;
}

void CZIVDoc::ShowPropertyPages() {
    if (PropertiesWindowHooks.showPages) PropertiesWindowHooks.showPages();
}

void CZIVDoc::RefreshPropertyPage() {
    if (PropertiesWindowHooks.refreshPage) PropertiesWindowHooks.refreshPage();
}

void CZIVDoc::DropObjectPages(CLevelObj* object) {
    if (PropertiesWindowHooks.dropObjectPages) PropertiesWindowHooks.dropObjectPages(object);
}

void CZIVDoc::DiscardPropertyPageEdits() {
    if (PropertiesWindowHooks.discardPendingEdits) PropertiesWindowHooks.discardPendingEdits();
}
