#include "user/procedure_chain.h"

#include "base/scope_exit.h"
#include "user/window.h"

ProcedureChain::ProcedureChain(WNDPROC original) {
    if (original) FEntries.push_back({original, true, false});
}

size_t ProcedureChain::LiveAtOrBelow(size_t index) const {
    if (FEntries.empty()) return kNone;
    if (index >= FEntries.size()) index = FEntries.size() - 1;
    for (size_t i = index + 1; i-- > 0;)
        if (FEntries[i].Live) return i;
    return kNone;
}

size_t ProcedureChain::TopIndex() const { return LiveAtOrBelow(FEntries.size()); }

WNDPROC ProcedureChain::Top() const {
    size_t top = TopIndex();
    return top == kNone ? nullptr : FEntries[top].Procedure;
}

bool ProcedureChain::Contains(WNDPROC procedure) const {
    for (const Entry& e : FEntries)
        if (e.Live && e.Procedure == procedure) return true;
    return false;
}

WNDPROC ProcedureChain::Install(WNDPROC procedure) {
    WNDPROC previousTop = Top();
    if (!procedure || procedure == previousTop) return previousTop;
    for (size_t i = FEntries.size(); i-- > 0;) {
        if (FEntries[i].Procedure != procedure || FEntries[i].Forgotten) continue;
        // Already in the chain (live, or removed but still named by a hook above it):
        // the hook installed right above it saved it and is restoring it. Removing that
        // hook, not truncating the stack, keeps hooks that came later working, and never
        // puts one procedure in twice.
        for (size_t j = i + 1; j < FEntries.size(); ++j) {
            if (FEntries[j].Live) {
                FEntries[j].Live = false;
                break;
            }
        }
        PurgeIfIdle();
        return previousTop;
    }
    // A freed procedure is never installed (a restore of a saved stub that is gone).
    if (!IsWindowProcedure(procedure)) return previousTop;
    FEntries.push_back({procedure, true, false});
    return previousTop;
}

bool ProcedureChain::Remove(WNDPROC procedure) {
    for (size_t i = FEntries.size(); i-- > 1;) {
        if (FEntries[i].Live && FEntries[i].Procedure == procedure) {
            FEntries[i].Live = false;
            PurgeIfIdle();
            return true;
        }
    }
    return false;
}

void ProcedureChain::Forget(WNDPROC procedure) {
    for (Entry& e : FEntries) {
        if (e.Procedure == procedure && !e.Forgotten) {
            e.Live = false;
            e.Forgotten = true;
        }
    }
    PurgeIfIdle();
}

void ProcedureChain::PurgeIfIdle() {
    if (!FFrames.empty()) return;
    // Only from the top: a removed entry below a live one may still be that entry's
    // saved "previous".
    while (!FEntries.empty() && !FEntries.back().Live) FEntries.pop_back();
}

LRESULT ProcedureChain::RunInNewFrame(size_t index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    FFrames.push_back(index);
    const ScopeExit popFrame([this] {
        FFrames.pop_back();
        PurgeIfIdle();
    });
    // The procedure may remove or free itself while it runs: read nothing of the entry
    // after the call.
    return FEntries[index].Procedure->Call(hwnd, msg, wParam, lParam);
}

LRESULT ProcedureChain::RunInFrame(size_t index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The frame by position, never by reference: a nested dispatch (a modal box inside a
    // handler) pushes frames and may move the vector.
    const size_t frame = FFrames.size() - 1;
    const ScopeExit restoreCurrent([this, frame, saved = FFrames[frame]] { FFrames[frame] = saved; });
    FFrames[frame] = index;
    return FEntries[index].Procedure->Call(hwnd, msg, wParam, lParam);
}

LRESULT ProcedureChain::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    size_t top = TopIndex();
    if (top == kNone) return DefWindowProc(hwnd, msg, wParam, lParam);
    return RunInNewFrame(top, hwnd, msg, wParam, lParam);
}

LRESULT ProcedureChain::CallPrevious(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!FFrames.empty()) {
        // Inside a dispatch: previous is the caller's saved procedure, which lies below the
        // running entry (searching only there tells a reused address from the saved one).
        size_t current = FFrames.back();
        size_t start = kNone;
        for (size_t i = current; i-- > 0;) {
            if (FEntries[i].Procedure == previous) {
                start = i;
                break;
            }
        }
        if (start == kNone && IsWindowProcedure(previous) && !Contains(previous))
            return previous->Call(hwnd, msg, wParam, lParam); // a procedure of no chain here
        // Not found: the caller's "previous" is unknown; go on below the caller.
        size_t next = kNone;
        if (start != kNone)
            next = LiveAtOrBelow(start);
        else if (current > 0)
            next = LiveAtOrBelow(current - 1);
        if (next == kNone) return DefWindowProc(hwnd, msg, wParam, lParam);
        return RunInFrame(next, hwnd, msg, wParam, lParam);
    }
    // From outside any dispatch: start at previous's topmost entry.
    for (size_t i = FEntries.size(); i-- > 0;) {
        if (FEntries[i].Procedure != previous || FEntries[i].Forgotten) continue;
        size_t next = LiveAtOrBelow(i);
        if (next == kNone) return DefWindowProc(hwnd, msg, wParam, lParam);
        return RunInNewFrame(next, hwnd, msg, wParam, lParam);
    }
    if (IsWindowProcedure(previous)) return previous->Call(hwnd, msg, wParam, lParam);
    return 0;
}
