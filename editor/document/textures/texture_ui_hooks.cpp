/*
 * Defines the shared hook table; the pause guard resumes the browser animation only when its pause
 * hook reported the animation running.
 */
#include "editor/document/textures/texture_ui_hooks.h"

TextureUiHookSet TextureUiHooks;

BrowserAnimationPause::BrowserAnimationPause() {
    if (TextureUiHooks.pauseBrowserAnimation) wasRunning_ = TextureUiHooks.pauseBrowserAnimation();
}

BrowserAnimationPause::~BrowserAnimationPause() {
    if (wasRunning_ && TextureUiHooks.resumeBrowserAnimation) TextureUiHooks.resumeBrowserAnimation();
}
