#pragma once
// The X server's bounding shape of a window, read with XShapeGetRectangles. Kept apart
// from the program's headers: Xlib's names (Region, None, Bool...) clash with them.
#include <vector>

struct XShapeRect {
    int X, Y, Width, Height;
};

class XShapeProbe {
public:
    XShapeProbe(); // opens $DISPLAY
    ~XShapeProbe();
    XShapeProbe(const XShapeProbe&) = delete;
    XShapeProbe& operator=(const XShapeProbe&) = delete;

    bool Connected() const { return FDisplay != nullptr; }
    // Waits until the server has handled every request sent so far, then reads the shape.
    std::vector<XShapeRect> BoundingShape(unsigned long window);

private:
    void* FDisplay = nullptr;
};
