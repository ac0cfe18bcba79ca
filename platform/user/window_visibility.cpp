/*
 * Keeps a window's Visible flag and its Qt widget in step, and asks Qt for the active window
 * instead of storing it. ShowWindow writes the flag that IsWindowVisible reads. A handle
 * FindWindow cannot resolve gives FALSE.
 */
#include "user/window_visibility.h"

#include <QApplication>

#include "user/qt_host.h"
#include "user/qt_host_window.h"
#include "user/window_table.h"

using user_detail::FindWindow;

BOOL ShowWindow(HWND hwnd, int command) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    const bool wasVisible = window->Visible;
    window->Visible = command != SW_HIDE;
    // Only a change from hidden to shown requests painting; SW_SHOW on a visible window adds no
    // request.
    if (window->Visible && !wasVisible) window->PaintMessagesPending = true;
    QWidget* widget = window->Host ? window->Host.data() : window->Widget.data();
    if (widget) widget->setVisible(window->Visible);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto window = FindWindow(hwnd);
    return window && window->Visible ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND hwnd) {
    // Read before activateWindow, which can change the answer.
    HWND previous = GetActiveWindow();
    auto window = FindWindow(hwnd);
    if (window && window->Host) {
        window->Host->raise();
        window->Host->activateWindow();
    }
    return previous;
}

HWND GetActiveWindow() {
    if (!QApplication::instance()) return nullptr;
    return WindowFromWidget(QApplication::activeWindow());
}
