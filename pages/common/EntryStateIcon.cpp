#include "pages/common/EntryStateIcon.h"

#include "pages/common/DeviceIdManager.h"

#include "platform/gdi/Image.h"

namespace netpages {

HBITMAP EntryStateIcon(int state)
{
    constexpr int size = 16;
    constexpr COLORREF transparent = RGB(255, 0, 255), white = RGB(255, 255, 255), dark = RGB(40, 40, 40);
    auto dib = plat::gdi::makeDib(size, size, 24, true);
    if (!dib) return nullptr;
    const COLORREF disc = state == kStored ? RGB(0, 90, 200)
        : state == kAddedOrEdited          ? RGB(245, 200, 0)
                                           : RGB(240, 120, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x - 15, dy = 2 * y - 15;
            dib->setPixel(x, y, dx * dx + dy * dy <= 15 * 15 ? disc : transparent);
        }
    if (state == kStored) {   // a check mark
        for (int i = 0; i < 3; ++i) {
            dib->setPixel(4 + i, 8 + i, white);
            dib->setPixel(4 + i, 9 + i, white);
        }
        for (int i = 0; i < 5; ++i) {
            dib->setPixel(7 + i, 10 - i, white);
            dib->setPixel(7 + i, 11 - i, white);
        }
    } else if (state == kAddedOrEdited) {   // a pencil, from lower left to upper right
        for (int i = 0; i < 7; ++i) {
            dib->setPixel(4 + i, 11 - i, dark);
            dib->setPixel(5 + i, 11 - i, dark);
        }
        dib->setPixel(3, 12, dark);
    } else {   // a waste bin
        for (int x = 4; x <= 11; ++x) dib->setPixel(x, 4, white);
        for (int x = 7; x <= 8; ++x) dib->setPixel(x, 3, white);
        for (int y = 5; y <= 12; ++y) {
            dib->setPixel(5, y, white);
            dib->setPixel(10, y, white);
        }
        for (int x = 5; x <= 10; ++x) dib->setPixel(x, 12, white);
        for (int y = 6; y <= 10; ++y) dib->setPixel(8, y, white);
    }
    return plat::gdi::createBitmap(*dib);
}

}   // namespace netpages
