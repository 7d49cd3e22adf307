// The BMP file converted to the display's bitmap record (width, height, then the columns from the
// left, ceil(height / 8) bytes each, the top dot the highest bit), behind the 7-byte download
// head of one bitmap.
#pragma once

#include "linedisplay/output/CDispBmp.h"

namespace linedisplay {

class CDispBmpDownload : public CDispBmp {
public:
    static constexpr size_t kHeadBytes = 7;

    void Reset() override;
    LONG GetData(CStringEx& out) const override;
    // The show command of bitmap 1, whole, once loaded.
    LONG GetShowCommand(CStringEx& out) const override;
    // The height rounded up to whole column bytes.
    LONG GetHeight() const override { return (CDispBmp::GetHeight() + 7) / 8 * 8; }

protected:
    LONG CheckSize(LONG width, LONG height, LONG& extended) const override;
    LONG Convert(LONG width, LONG height, LONG& extended) override;

private:
    CStringEx m_output;
    CStringEx m_show;
};

}   // namespace linedisplay
