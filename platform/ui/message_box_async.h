#pragma once
// Message boxes asked for by threads that must not wait for the user
// (background tasks): the box is shown later on the user-interface thread
// through ShowMessageBox (message_box.h), so an installed answerer answers
// it there. Qt-free; texts are bytes in the ANSI code page.
#include <functional>
#include <string>

namespace plat {

// Queues the box for the user-interface thread and returns at once; done,
// when given, gets the answer there. Callable from any thread, including
// the user-interface thread itself (the box then comes after the caller
// returned to the event loop). False when there is no application.
bool PostMessageBox(const std::string& text, const std::string& caption, unsigned style,
                    std::function<void(int answer)> done = {});

}  // namespace plat
