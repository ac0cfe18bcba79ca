// What the region editor's end-to-end test reads back, printed as region-preview --rects
// prints a region ("left top right bottom" per rectangle, in band order; "NULL" for none):
//   region_editor_probe mask FILE.png   the region of an exported mask (its black pixels)
//   region_editor_probe shape WINDOW    the X server's bounding shape of an X window id
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "gdi/owned_region.h"
#include "named_regions.h"
#include "x_shape_probe.h"

namespace {

void print(HRGN region) {
    if (!region) std::printf("NULL\n");
    for (const RECT& r : GetRegionRects(region))
        std::printf("%d %d %d %d\n", r.left, r.top, r.right, r.bottom);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: region_editor_probe mask FILE.png | shape WINDOW\n");
        return 2;
    }
    try {
        if (std::strcmp(argv[1], "mask") == 0) {
            OwnedRegion region(pictureRegion(argv[2]));
            print(region.Get());
            return 0;
        }
        if (std::strcmp(argv[1], "shape") == 0) {
            XShapeProbe probe;
            if (!probe.Connected()) return 2;
            OwnedRegion shape(CreateRectRgn(0, 0, 0, 0));
            for (const XShapeRect& r : probe.BoundingShape(std::strtoul(argv[2], nullptr, 0))) {
                OwnedRegion box(CreateRectRgn(r.X, r.Y, r.X + r.Width, r.Y + r.Height));
                CombineRgn(shape.Get(), shape.Get(), box.Get(), RGN_OR);
            }
            print(shape.Get());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
