/*
 * Shifts viewport positions by m_top and m_left, so row 0, column 2 becomes m_top, m_left + 2.
 */
#include "linedisplay/output/CLMarqueeInfo.h"

namespace linedisplay {

LONG CLMarqueeInfo::BuildPosition(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd().BuildCursorPosition(out, row + m_top, column + m_left);
}

}   // namespace linedisplay
