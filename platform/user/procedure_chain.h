#pragma once
// The chain of window procedures of one window: a stack of entries with the procedure the
// window was made with at the bottom (the contract is in window.h).
//
// Invariants: entries are only appended, or marked removed; removed entries stay in place
// while any dispatch runs (running dispatches address entries by index) and, afterwards,
// while a live entry above may still name them as its saved "previous". They are purged
// from the top once nothing above them is live and no dispatch runs.
#include <cstddef>
#include <vector>

#include "user/messages.h"
#include "user/window_procedure.h"

class ProcedureChain {
public:
    explicit ProcedureChain(WNDPROC original);

    // The topmost live procedure, or nullptr.
    WNDPROC Top() const;
    // Pushes procedure, or, when it is already live in the chain below the top, removes
    // the entry directly above it (a restore). Returns the previous top.
    WNDPROC Install(WNDPROC procedure);
    // Removes procedure's topmost live entry, never the bottom one.
    bool Remove(WNDPROC procedure);
    // procedure is being destroyed: none of its entries may be called again.
    void Forget(WNDPROC procedure);
    bool Contains(WNDPROC procedure) const;

    // Calls the top procedure; DefWindowProc when nothing is live.
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Continues at previous's entry (or the next live one below it); see window.h.
    LRESULT CallPrevious(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct Entry {
        WNDPROC Procedure;
        bool Live;
        bool Forgotten; // the procedure object is gone: its address may be reused
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t TopIndex() const;
    // The first live entry at or below index, or kNone.
    size_t LiveAtOrBelow(size_t index) const;
    // Runs the entry at index as the current entry of a new dispatch frame.
    LRESULT RunInNewFrame(size_t index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs the entry at index as the current entry of the running frame.
    LRESULT RunInFrame(size_t index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void PurgeIfIdle();

    std::vector<Entry> FEntries;
    // Per running dispatch (innermost last): the index of the entry it is running.
    std::vector<size_t> FFrames;
};
