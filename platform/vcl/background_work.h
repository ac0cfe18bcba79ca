#pragma once
// Long work off the GUI thread: the work runs on a thread of its own while the GUI thread
// goes on handling events (painting, moving the window, input, the desktop's pings), so
// a long request never freezes the window.
#include <chrono>
#include <functional>

// Runs work on a new thread and returns once it has returned; what work threw is thrown
// here, on the calling thread, as if work had run here. While it waits, the calling
// thread handles events (handlers may run, modal boxes may open) and calls onTick every
// interval; an exception from onTick goes to the application's exception handling. work
// must not touch widgets: what it needs of them goes through RunOnGuiThread. Without a
// running application, work simply runs and is waited for.
// Should the program exit meanwhile (Qt ends it when the X server goes away), cancel is
// called (from the exiting thread) and the exit waits a few seconds for work to return
// before the process ends; the program's exit handlers then run only once work is done.
void RunInBackground(const std::function<void()>& work, const std::function<void()>& onTick,
                     std::chrono::milliseconds interval, const std::function<void()>& cancel);

// Runs call on the GUI thread and waits for it; directly when called there (or when there
// is no application). What call throws is thrown here. The GUI thread must be handling
// events (as it is in RunInBackground), or this waits for ever.
void RunOnGuiThread(const std::function<void()>& call);
