#include "user/window.h"

#include <QApplication>
#include <cstdio>
#include <map>

#include "gdi/never_destroyed.h"
#include "user/qt_host.h"
#include "user/qt_host_window.h"
#include "user/qt_plain_text.h"
#include "user/qt_region.h"
#include "user/system_metrics.h"
#include "user/window_system.h"

namespace user_detail {
namespace {

// The window layer's state: the table of windows and the exception handler. Handles
// are numbers that are never reused, so a stale handle finds nothing.
struct WindowSystem {
    std::map<uintptr_t, std::shared_ptr<Window>> Windows;
    uintptr_t NextId = 0x1000;
    WindowExceptionHandler ExceptionHandler;
};

// Never destroyed: a component destroyed at exit may still destroy its window or forget
// its window procedure.
WindowSystem& System() {
    static NeverDestroyed<WindowSystem> system;
    return system.Get();
}

uintptr_t IdOf(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

} // namespace

Window::~Window() {
    if (Region) DeleteObject(Region);
}

std::shared_ptr<Window> FindWindow(HWND hwnd) {
    auto& windows = System().Windows;
    auto it = windows.find(IdOf(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
    std::vector<HWND> children;
    for (auto& [id, window] : System().Windows)
        if (window->Parent == hwnd) children.push_back(window->Handle);
    return children;
}

void ForgetProcedure(WNDPROC procedure) {
    for (auto& [id, window] : System().Windows) window->Chain.Forget(procedure);
}

LRESULT SendFromHost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT onError) noexcept {
    try {
        return SendMessage(hwnd, msg, wParam, lParam);
    } catch (...) {
        HandleWindowException(std::current_exception());
        return onError;
    }
}

void WidgetGeometryChanged(HWND hwnd, const QRect& geometry) {
    auto window = FindWindow(hwnd);
    if (!window) return;
    RECT bounds = FromQRect(geometry);
    const bool resized = bounds.right - bounds.left != window->Bounds.right - window->Bounds.left ||
                         bounds.bottom - bounds.top != window->Bounds.bottom - window->Bounds.top;
    window->Bounds = bounds;
    if (!resized) return;
    window->PaintMessagesPending = true;
    if (window->Host) window->Host->LayoutFrame();
    RECT client{};
    GetClientRect(hwnd, &client);
    SendFromHost(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(client.right, client.bottom));
}

} // namespace user_detail

using user_detail::FindWindow;
using user_detail::System;

void SetWindowExceptionHandler(WindowExceptionHandler handler) {
    System().ExceptionHandler = std::move(handler);
}

void HandleWindowException(std::exception_ptr error) noexcept {
    try {
        if (System().ExceptionHandler) {
            System().ExceptionHandler(error);
            return;
        }
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in a window procedure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a window procedure\n");
    }
}

FrameMetrics GetFrameMetrics(uint32_t style, uint32_t exStyle) {
    FrameMetrics m;
    if (style & WS_THICKFRAME) {
        m.FrameX = GetSystemMetrics(SM_CXFRAME);
        m.FrameY = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        m.FrameX = GetSystemMetrics(SM_CXDLGFRAME);
        m.FrameY = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        m.FrameX = GetSystemMetrics(SM_CXBORDER);
        m.FrameY = GetSystemMetrics(SM_CYBORDER);
    }
    if ((style & WS_CAPTION) == WS_CAPTION)
        m.Caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    return m;
}

HWND CreateWindowEx(const WindowCreateInfo& info, WNDPROC procedure) {
    auto& system = System();
    auto window = std::make_shared<user_detail::Window>(procedure);
    window->Handle = reinterpret_cast<HWND>(system.NextId++);
    window->Style = info.Style;
    window->ExStyle = info.ExStyle;
    window->Text = info.Caption;
    window->Bounds = RECT{info.X, info.Y, info.X + info.Width, info.Y + info.Height};
    window->Color = info.Color;
    if (info.Parent) {
        if (!FindWindow(info.Parent)) return nullptr;
        window->Parent = info.Parent;
        window->Visible = (info.Style & WS_VISIBLE) != 0;
    }
    system.Windows[reinterpret_cast<uintptr_t>(window->Handle)] = window;
    if (!info.Parent && QApplication::instance()) {
        window->Host = new HostWindow(window->Handle);   // owned by Qt; deleted by DestroyWindow
        window->Host->setGeometry(ToQRect(window->Bounds));
        window->Host->LayoutFrame();
    }
    return window->Handle;
}

BOOL DestroyWindow(HWND hwnd) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    for (HWND child : user_detail::ChildWindows(hwnd)) DestroyWindow(child);
    System().Windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    if (window->Host) {
        // Later, not now: we may be inside one of its own event handlers (or a child
        // widget's), which Qt must be allowed to finish.
        window->Host->hide();
        window->Host->deleteLater();
        window->Host = nullptr;
    }
    window->Widget = nullptr;   // a child's widget belongs to its control
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) ? TRUE : FALSE; }

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    auto window = FindWindow(hwnd);
    if (!window) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->Chain.Top());
    case GWL_STYLE: return static_cast<LONG_PTR>(window->Style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->ExStyle);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    auto window = FindWindow(hwnd);
    if (!window) return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->Chain.Install(reinterpret_cast<WNDPROC>(value)));
    case GWL_STYLE:
        previous = static_cast<LONG_PTR>(window->Style);
        window->Style = static_cast<uint32_t>(value);
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(window->ExStyle);
        window->ExStyle = static_cast<uint32_t>(value);
        break;
    default: return 0;
    }
    if (window->Host) {
        window->Host->LayoutFrame();
        window->Host->update();
    }
    return previous;
}

BOOL RemoveWindowProc(HWND hwnd, WNDPROC procedure) {
    auto window = FindWindow(hwnd);
    return window && window->Chain.Remove(procedure) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto window = FindWindow(hwnd);
    if (!window) return IsWindowProcedure(previous) ? previous->Call(hwnd, msg, wParam, lParam) : 0;
    return window->Chain.CallPrevious(previous, hwnd, msg, wParam, lParam);
}

namespace {

LRESULT DefaultHitTest(const user_detail::Window& window, LPARAM lParam) {
    int32_t x = GetXLParam(lParam), y = GetYLParam(lParam);
    if (window.Parent) {
        // A child's bounds are in its parent's client coordinates.
        POINT origin{window.Bounds.left, window.Bounds.top};
        ClientToScreen(window.Parent, &origin);
        x -= origin.x;
        y -= origin.y;
    } else {
        x -= window.Bounds.left;
        y -= window.Bounds.top;
    }
    const int32_t w = window.Bounds.right - window.Bounds.left;
    const int32_t h = window.Bounds.bottom - window.Bounds.top;
    if (x < 0 || y < 0 || x >= w || y >= h) return HTNOWHERE;
    if (window.Region && !PtInRegion(window.Region, x, y)) return HTNOWHERE;
    if (window.Parent) return HTCLIENT;
    const FrameMetrics m = GetFrameMetrics(window.Style, window.ExStyle);
    const bool left = x < m.FrameX, right = x >= w - m.FrameX;
    const bool top = y < m.FrameY, bottom = y >= h - m.FrameY;
    if (left || right || top || bottom) {
        if (!(window.Style & WS_THICKFRAME)) return HTBORDER;
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        return left ? HTLEFT : HTRIGHT;
    }
    if (y < m.FrameY + m.Caption) return HTCAPTION;
    return HTCLIENT;
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto window = FindWindow(hwnd);
    if (!window) return 0;
    switch (msg) {
    case WM_NCHITTEST: return DefaultHitTest(*window, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCACTIVATE:
        // Only a caption shows whether the window is active.
        if (window->Host && GetFrameMetrics(window->Style, window->ExStyle).Caption > 0) window->Host->update();
        return TRUE;
    default: return 0;
    }
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto window = FindWindow(hwnd);   // held: the window may be destroyed meanwhile
    if (!window) return 0;
    return window->Chain.Dispatch(hwnd, msg, wParam, lParam);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto window = FindWindow(hwnd);
    if (!window || !rect) return FALSE;
    *rect = window->Bounds;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto window = FindWindow(hwnd);
    if (!window || !rect) return FALSE;
    const FrameMetrics m = window->Parent ? FrameMetrics{} : GetFrameMetrics(window->Style, window->ExStyle);
    const int32_t w = window->Bounds.right - window->Bounds.left - 2 * m.FrameX;
    const int32_t h = window->Bounds.bottom - window->Bounds.top - 2 * m.FrameY - m.Caption;
    *rect = RECT{0, 0, std::max(w, 0), std::max(h, 0)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    auto window = FindWindow(hwnd);
    if (!window || !point) return FALSE;
    if (window->Parent) {
        point->x += window->Bounds.left;
        point->y += window->Bounds.top;
        return ClientToScreen(window->Parent, point);
    }
    const FrameMetrics m = GetFrameMetrics(window->Style, window->ExStyle);
    point->x += window->Bounds.left + m.FrameX;
    point->y += window->Bounds.top + m.FrameY + m.Caption;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const RECT old = window->Bounds;
    window->Bounds = RECT{x, y, x + width, y + height};
    const bool resized = width != old.right - old.left || height != old.bottom - old.top;
    // The record is updated first, so the widget's resulting Qt events find nothing new.
    if (window->Host) {
        window->Host->setGeometry(x, y, width, height);
        window->Host->LayoutFrame();
    } else if (window->Widget) {
        window->Widget->setGeometry(x, y, width, height);
    }
    if (resized) {
        window->PaintMessagesPending = true;
        RECT client{};
        GetClientRect(hwnd, &client);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(client.right, client.bottom));
    }
    if (repaint) InvalidateWindow(hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    const bool wasVisible = window->Visible;
    window->Visible = command != SW_HIDE;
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

BOOL SetWindowText(HWND hwnd, const std::string& text) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    window->Text = text;
    if (window->Host) {
        window->Host->setWindowTitle(PlainWindowTitle(text));
        window->Host->update();
    }
    return TRUE;
}

std::string GetWindowText(HWND hwnd) {
    auto window = FindWindow(hwnd);
    return window ? window->Text : std::string();
}

BOOL SetWindowColor(HWND hwnd, COLORREF color) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    window->Color = color;
    if (window->Host) window->Host->ApplyColor();
    return TRUE;
}

BOOL InvalidateWindow(HWND hwnd) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    window->PaintMessagesPending = true;
    if (window->Host) window->Host->update();
    else if (window->Widget) window->Widget->update();
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    auto window = FindWindow(hwnd);
    if (!window) return FALSE;
    if (window->Host && window->Host->isVisible()) window->Host->repaint();
    return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    auto window = FindWindow(hwnd);
    if (!window) {
        if (rgn) DeleteObject(rgn);   // ownership passed with the call
        return 0;
    }
    if (window->Region) DeleteObject(window->Region);
    window->Region = rgn;
    QWidget* widget = window->Host ? window->Host.data() : window->Widget.data();
    if (widget) {
        if (rgn)
            widget->setMask(ToQRegion(rgn));
        else
            widget->clearMask();
    }
    if (redraw) InvalidateWindow(hwnd);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN dest) {
    auto window = FindWindow(hwnd);
    if (!window || !window->Region) return ERROR;
    return CombineRgn(dest, window->Region, window->Region, RGN_COPY);
}

// Qt host accessors.

QWidget* WindowWidget(HWND hwnd) {
    auto window = FindWindow(hwnd);
    if (!window) return nullptr;
    return window->Host ? static_cast<QWidget*>(window->Host.data()) : window->Widget.data();
}

QWidget* WindowClientWidget(HWND hwnd) {
    auto window = FindWindow(hwnd);
    if (!window) return nullptr;
    return window->Host ? window->Host->ClientArea() : window->Widget.data();
}

void AttachChildWidget(HWND child, QWidget* widget) {
    auto window = FindWindow(child);
    if (!window || !window->Parent) return;
    window->Widget = widget;
    if (!widget) return;
    if (QWidget* area = WindowClientWidget(window->Parent)) widget->setParent(area);
    widget->setGeometry(ToQRect(window->Bounds));
    if (window->Region) widget->setMask(ToQRegion(window->Region));
    widget->setVisible(window->Visible);
}

HWND WindowFromWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    for (auto& [id, window] : System().Windows) {
        if (window->Host == widget || window->Widget == widget) return window->Handle;
        if (window->Host && window->Host->ClientArea() == widget) return window->Handle;
    }
    return nullptr;
}
