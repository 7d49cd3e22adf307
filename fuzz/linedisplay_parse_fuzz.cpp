// Window text into a character window: whatever the text, every row keeps its columns, the cursor
// stays in the window, and a refused text leaves the cells and the cursor as they were.
#include "FuzzCheck.h"

#include "linedisplay/output/CLineWindow.h"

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

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const LONG height = 1 + data[0] % 4, width = 1 + data[1] % 20;
    const LONG rows = height + data[2] % 3, columns = width + (data[2] >> 2) % 5;
    NullSink sink(data[3] & 1 ? 932 : 437);
    linedisplay::CLineWindow window;
    window.SetSharedObjects(0, 0, (data[3] >> 1) & 1);
    check(window.Create(0, 0, height, width, rows, columns, sink, 1) == 0);
    check(window.Initialize(0) == 0);
    size_t at = 4;
    while (at < size) {
        // Each piece: a length byte, a kind byte (text at the cursor or at a place), then the text.
        const size_t length = std::min<size_t>(data[at] % 64, size - at - 1);
        const uint8_t kind = at + 1 < size ? data[at + 1] : 0;
        const BYTE* text = data + at + 1;
        const auto before = window.cells();
        const LONG row = window.cursorRow(), column = window.cursorColumn();
        const LONG rc = kind & 1 ? window.DisplayTextAt(kind % 7 - 1, kind % 23 - 1, text, static_cast<LONG>(length), kind % 5)
                                 : window.DisplayText(text, static_cast<LONG>(length), kind % 4);
        check(static_cast<LONG>(window.cells().size()) == rows);
        for (const auto& r : window.cells())
            check(static_cast<LONG>(r.size()) == columns);
        check(window.cursorRow() >= 0 && window.cursorRow() < rows);
        check(window.cursorColumn() >= 0 && window.cursorColumn() <= columns);
        if (rc != 0) {
            check(window.cells() == before);
            check(window.cursorRow() == row && window.cursorColumn() == column);
        }
        at += length + 1;
    }
    return 0;
}
