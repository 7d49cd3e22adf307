// Graphics in the print buffer and the variable bit image: GS 8 L / GS ( L function 0x70 (raster
// planes) and 0x71 (column planes) store one plane each ('1' first colour, '2' second colour; both
// print black on the one-ink page), function 0x02 (or 0x32 when planes are stored) prints the
// buffer and empties it; GS Q 0 prints column bands at once. Pictures go where GS v 0 puts its
// raster: at the current justification and left margin, scaled by the command's factors; in page
// mode at the position, in the page's direction, standing on the baseline.
#include "outside/devsim/BufferedGraphics.h"

#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/PrinterImpl.h"

#include <string>

namespace devsim {

namespace {

using Impl = Printer::Impl;

unsigned le16At(const std::uint8_t* p) { return p[0] | (unsigned{p[1]} << 8); }

// Raster rows of bytesPerRow bytes placed as GS v 0 places its raster.
void placeRaster(Impl& s, const std::uint8_t* rows, int bytesPerRow, int height, int xMul, int yMul)
{
    if (!s.pageMode.active()) return s.page.raster(rows, bytesPerRow, height, xMul, yMul);
    Bitmap bits;
    bits.width = bytesPerRow * 8 * xMul;
    bits.height = height * yMul;
    bits.dots.assign(static_cast<size_t>(bits.width) * bits.height, 0);
    for (int r = 0; r < bits.height; ++r)
        for (int col = 0; col < bits.width; ++col) {
            const int bx = col / xMul;
            if (rows[static_cast<size_t>(r / yMul) * bytesPerRow + bx / 8] & (0x80 >> (bx % 8)))
                bits.dots[static_cast<size_t>(r) * bits.width + col] = 1;
        }
    s.pageMode.draw(bits, bits.height, s.lineSpacing);
}

}   // namespace

// Column data (columns of ceil(height / 8) bytes, the top dot in the high bit) ORed into raster
// rows of (width + 7) / 8 bytes.
void columnsIntoRows(const std::uint8_t* d, int width, int height, std::vector<std::uint8_t>& rows)
{
    const size_t per = static_cast<size_t>((height + 7) / 8), stride = static_cast<size_t>((width + 7) / 8);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (d[static_cast<size_t>(x) * per + static_cast<size_t>(y / 8)] & (0x80 >> (y % 8)))
                rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
}

bool bufferedGraphicsFunction(Impl& s, const char* command, std::uint8_t fn, const std::uint8_t* d, size_t n)
{
    auto& buffer = s.devices.printBuffer;
    if (fn == 0x02 || (fn == 0x32 && !buffer.dots.empty())) {
        if (!buffer.dots.empty())
            placeRaster(s, buffer.dots.data(), (buffer.width + 7) / 8, buffer.height, buffer.xMul,
                        buffer.yMul);
        buffer = {};
        return true;
    }
    // a bx by c xL xH yL yH data; a 0x30 is one-tone (multi-tone planes are EngineDevices' own).
    if ((fn != 0x70 && fn != 0x71) || n < 8 || d[0] != 0x30) return false;
    const int width = static_cast<int>(le16At(d + 4)), height = static_cast<int>(le16At(d + 6));
    const size_t need =
        fn == 0x70 ? size_t((width + 7) / 8) * size_t(height) : size_t((height + 7) / 8) * size_t(width);
    const std::uint8_t plane = d[3];
    if (width == 0 || height == 0 || n - 8 < need || (plane != '1' && plane != '2')) {
        ++s.unknown;
        s.addLog(std::string("-- ") + command +
                 ": print-buffer graphics shorter than declared or no such colour");
        return true;
    }
    if (buffer.width != width || buffer.height != height) {
        buffer = {};
        buffer.width = width;
        buffer.height = height;
        buffer.dots.assign(size_t((width + 7) / 8) * size_t(height), 0);
    }
    buffer.xMul = d[1] == 2 || d[1] == '2' ? 2 : 1;
    buffer.yMul = d[2] == 2 || d[2] == '2' ? 2 : 1;
    if (fn == 0x70) {
        for (size_t i = 0; i < need; ++i) buffer.dots[i] |= d[8 + i];
    } else {
        columnsIntoRows(d + 8, width, height, buffer.dots);
    }
    ++s.devices.bufferedPlanes[plane - '1'];
    return true;
}

size_t lenVariableBitImage(const std::uint8_t* p, size_t n)
{
    return n < 8 ? 0 /* more bytes needed */ : 8 + size_t{le16At(p + 4)} * le16At(p + 6);
}

void variableBitImage(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS Q 0 m xL xH yL yH: x columns of y bytes; m bit 0 doubles across, bit 1 along.
    const int m = c[3] >= '0' ? c[3] - '0' : c[3];
    const int width = static_cast<int>(le16At(c + 4)), bytes = static_cast<int>(le16At(c + 6));
    if (width == 0 || bytes == 0 || len < 8 + size_t(width) * size_t(bytes)) return;
    std::vector<std::uint8_t> rows(size_t((width + 7) / 8) * size_t(8 * bytes), 0);
    columnsIntoRows(c + 8, width, 8 * bytes, rows);
    placeRaster(s, rows.data(), (width + 7) / 8, 8 * bytes, (m & 1) ? 2 : 1, (m & 2) ? 2 : 1);
}

}   // namespace devsim
