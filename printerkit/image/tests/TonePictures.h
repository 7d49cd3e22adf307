// A colour picture for the multi-tone bitmaps and the tone library's dither of it, as the
// library's README gives it, for the tests that print such pictures on devsim.
#pragma once

#include "printerkit/image/tests/BmpBuilder.h"

#include <algorithm>
#include <vector>

namespace printerkit::testing {

// A 24-bit picture: every pixel a colour; the left column and the top row black.
inline Bytes colourPicture(int width, int height)
{
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    Bytes pixels(stride * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p =
                pixels.data() + stride * static_cast<size_t>(height - 1 - y) + 3 * static_cast<size_t>(x);
            if (x == 0 || y == 0) continue;
            p[0] = static_cast<BYTE>(x * 255 / (width - 1));    // blue
            p[1] = static_cast<BYTE>(y * 255 / (height - 1));   // green
            p[2] = static_cast<BYTE>((x * 7 + y * 3) & 0xFF);   // red
        }
    return bmp(width, height, 24, 0, {}, pixels);
}

// The tone library's dither of the colour picture, as its README gives it: the grey of each
// pixel in 16 levels against the 4x4 matrix, packed a row at a time, and in each block of 256
// rows a 0x10 before 0x04, 0x05 or 0x14 made 0x30. One byte a dot, rows from the top.
inline std::vector<BYTE> toneDots(const Bytes& image, int width, int height)
{
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4, rowBytes = (width + 7) / 8;
    std::vector<BYTE> packed(rowBytes * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* p = image.data() + 54 + stride * static_cast<size_t>(height - 1 - y) + 3 * size_t(x);
            const int grey = (299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000;
            const int q = (grey * 15 + 127) / 255;
            if (16 * (15 - q) > kMatrix[y % 4][x % 4] * 15)
                packed[rowBytes * y + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    for (int top = 0; top < height; top += 256) {
        BYTE* block = packed.data() + rowBytes * top;
        const size_t size = rowBytes * std::min(256, height - top);
        for (size_t i = 0; i + 1 < size; ++i)
            if (block[i] == 0x10 && (block[i + 1] == 0x04 || block[i + 1] == 0x05 || block[i + 1] == 0x14))
                block[i] = 0x30;
    }
    std::vector<BYTE> dots(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dots[size_t(y) * width + x] = (packed[rowBytes * y + x / 8] & (0x80 >> (x % 8))) != 0;
    return dots;
}

}   // namespace printerkit::testing
