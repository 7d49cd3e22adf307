// Window text into a graphic window (dots, fonts, magnification, bitmaps by number, double-byte
// characters): whatever the text, the cursor stays in the window, every character lies inside it,
// and a refused text leaves the cells and the cursor as they were.
#include "FuzzCheck.h"

#include "linedisplay/output/CDispBmpInfo.h"
#include "linedisplay/output/CGraphicWindow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class NullSink : public linedisplay::DisplaySink {
public:
    explicit NullSink(LONG characterSet) : m_characterSet(characterSet) {}
    LONG Output(const posshared::CStringEx&, LONG, LONG& extended) override
    {
        extended = 0;
        return 0;
    }
    LONG SetBlinkState(LONG attribute, LONG) override { return attribute < 0 || attribute > 3 ? -1 : 0; }
    LONG CharacterSet() const override { return m_characterSet; }
    void RegisterMarqueeArea(LONG, LONG) override {}
    LONG MinimumMarqueeWait() const override { return 0; }

private:
    LONG m_characterSet;
};

// A 1-bit BMP of width x height, all dots, for bitmap 1.
std::vector<BYTE> smallBmp(LONG width, LONG height)
{
    const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
    std::vector<BYTE> b(62 + stride * static_cast<size_t>(height), 0);
    auto put32 = [&](size_t at, size_t v) {
        for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, b.size());
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<size_t>(width));
    put32(22, static_cast<size_t>(height));
    b[26] = 1;
    b[28] = 1;
    b[58] = b[59] = b[60] = 0xFF;   // entry 1 white, entry 0 black: every pixel a dot
    return b;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) return 0;
    const LONG height = 1 + data[0] % 64, width = 1 + data[1] % 128;
    const bool tall = data[2] & 1;
    const LONG rows = tall ? height + (data[2] >> 1) % 64 : height, columns = tall ? width : width + (data[2] >> 1) % 200;
    NullSink sink(data[3] & 1 ? 932 : 437);
    linedisplay::CDispBmpInfo bitmaps;
    LONG ext = 0;
    check(bitmaps.LoadBitmapData(smallBmp(1 + data[4] % 40, 1 + (data[4] >> 3) % 24), 1, ext) == 0);
    linedisplay::CGraphicWindow window;
    window.SetFont((data[3] >> 1) & 1 ? 11 : 10, ext, linedisplay::CGraphicWindow::SendFont::No);
    window.SetBitmapInfo(&bitmaps);
    window.SetSharedObjects(1, 0, 0);
    check(window.Create(0, 0, height, width, rows, columns, sink, 1) == 0);
    check(window.Initialize(1) == 0);
    size_t at = 5;
    while (at < size) {
        // Each piece: a length byte, a kind byte (text at the cursor, at a place, or a scroll),
        // then the text.
        const size_t length = std::min<size_t>(data[at] % 64, size - at - 1);
        const uint8_t kind = at + 1 < size ? data[at + 1] : 0;
        const BYTE* text = data + at + 1;
        const LONG row = window.dotRow(), column = window.dotColumn();
        const linedisplay::CGraphicWindow::Cell first = window.cellAt(0, 0);
        LONG rc = 0;
        if (kind % 3 == 0) rc = window.DisplayText(text, static_cast<LONG>(length), kind % 4);
        else if (kind % 3 == 1)
            rc = window.DisplayTextAt(kind % rows, (kind * 7) % (columns + 1), text, static_cast<LONG>(length), 0);
        else rc = window.ScrollText(1 + kind % 4, kind % 40);
        check(window.dotRow() >= 0 && window.dotRow() < rows);
        check(window.dotColumn() >= 0 && window.dotColumn() <= columns);
        if (rc != 0 && kind % 3 == 0) {
            check(window.dotRow() == row && window.dotColumn() == column);
            check(window.cellAt(0, 0).first == first.first && window.cellAt(0, 0).attribute == first.attribute);
        }
        for (LONG r = 0; r < rows; ++r)
            for (LONG c = 0; c < columns; ++c) {
                const auto& cell = window.cellAt(r, c);
                if (!cell.first) continue;
                check(r + linedisplay::CGraphicWindow::heightOf(cell) <= rows);
                check(c + linedisplay::CGraphicWindow::widthOf(cell) <= columns);
            }
        at += length + 1;
    }
    window.Destroy();
    return 0;
}
