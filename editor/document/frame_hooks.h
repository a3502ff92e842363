#pragma once
// What the editor's core needs of the main frame: status-bar texts, the tool
// bars, messages posted to the frame, the default layout and new view frames.
// The frame installs the pointers when it is created; until then, and in
// tests without a frame, every pointer is null and the wrappers below do
// nothing and answer 0.

#include <cstdint>

// The main frame's private message that runs command-table entry wParam
// (1 to 130).
inline constexpr unsigned kMsgRunCommand = 0x8077;

struct FrameHookSet {
    // Writes a text into the status-bar pane with the id.
    void (*setStatusPaneText)(int paneId, const char* text) = nullptr;
    // Refreshes the check and enable state of every tool-bar button from
    // the command records.
    void (*updateToolbarButtons)() = nullptr;
    // Advances the cycling tool-bar button of a command-table entry; with
    // post set, posts the button's new command once.
    void (*cycleToolbarButton)(int entry, int post) = nullptr;
    // Posts a numeric message to the main frame; callable from any thread.
    // Non-zero when queued.
    int (*postFrameMessage)(unsigned message, uintptr_t wParam, intptr_t lParam) = nullptr;
    // Lays the child frames out in the default arrangement.
    void (*runDefaultLayout)() = nullptr;
    // Opens a new child frame with a view of the kind (1 top, 2 side, 4 front,
    // 8 3-D); non-zero when one was opened.
    int (*openViewFrame)(int kind) = nullptr;
    // Closes every child frame with its view (a document closing).
    void (*closeViewFrames)() = nullptr;
};

extern FrameHookSet FrameHooks;

void FrameSetStatusPaneText(int paneId, const char* text);
void FrameUpdateToolbarButtons();
void FrameCycleToolbarButton(int entry, int post);
// 0 without a frame.
int FramePostMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
void FrameRunDefaultLayout();
// 0 without a frame.
int FrameOpenViewFrame(int kind);
void FrameCloseViewFrames();

// Gives the level model the frame's cycling tool-bar button
// (EditServices.CycleToolbarButton).
void InstallFrameServices();
