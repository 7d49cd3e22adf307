// A window's viewport in display coordinates (right and bottom exclusive) and the window's size in
// rows and columns, as the marquees and teletypes keep them.
#pragma once

#include "platform/base/Types.h"

namespace posshared::display {

class WindowGeometry {
public:
    void setGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns)
    {
        m_left = left;
        m_top = top;
        m_right = right;
        m_bottom = bottom;
        m_rows = rows;
        m_columns = columns;
    }

protected:
    LONG viewportHeight() const { return m_bottom - m_top; }
    LONG viewportWidth() const { return m_right - m_left; }

    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    LONG m_rows = 0, m_columns = 0;
};

}   // namespace posshared::display
