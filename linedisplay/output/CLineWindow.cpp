/*
 * Sends a character window's output to the display inside a window frame that is opened and closed
 * around each block. Text passes through Send, which adds the frame, while sendEmpty calls the
 * base class directly and so goes out without one. Starting and deactivating use that empty block,
 * and the marquee area is reported to the sink shared with other windows.
 */
#include "linedisplay/output/CLineWindow.h"

#include "linedisplay/output/CLMarqueeInfo.h"
#include "linedisplay/output/CLTeletypeInfo.h"

#include "platform/opos/OposConstants.h"

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr BYTE US = 0x1F, ESC = 0x1B;
constexpr BYTE kGraphicWindowMode = 0x30, kCharacterWindowMode = 0x31;

}   // namespace

LONG CLineWindow::Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows,
                         LONG columns, DisplaySink& sink, LONG enabled)
{
    const LONG rc =
        CDispWindow::Create(viewportRow, viewportColumn, viewportHeight, viewportWidth, rows, columns, sink, enabled);
    if (rc == OPOS_SUCCESS)
        m_doubleByteAllowed = viewportWidth > 1;
    return rc;
}

LONG CLineWindow::IsDoubleByteCharacterSet(LONG word) const
{
    return m_doubleByte && CDispWindow::IsDoubleByteCharacterSet(word);
}

LONG CLineWindow::sendEmpty()
{
    LONG extended = 0;
    // The qualified call bypasses this class's Send, so no window frame is added.
    const LONG rc = CDispWindow::Send(CStringEx(), extended);
    if (rc != OPOS_SUCCESS)
        setExtended(extended);
    return rc;
}

LONG CLineWindow::Deactivate()
{
    // The worker pauses first; otherwise it could send another framed block after the empty one.
    PauseThread();
    return sendEmpty();
}

LONG CLineWindow::SetProperty(LONG index, LONG value)
{
    // Types 1 to 4 register the viewport's area, 40 for 2 x 20; other values register 0.
    if (index == winprop::kMarqueeType && m_sink)
        m_sink->RegisterMarqueeArea(m_windowNumber,
                                    value >= 1 && value <= 4 ? viewportHeight() * viewportWidth() : 0);
    return CDispWindow::SetProperty(index, value);
}

LONG CLineWindow::CreateMarqueeTeletype()
{
    // Existing objects are kept, so repeated calls do not replace them.
    if (!m_teletype) m_teletype = std::make_unique<CLTeletypeInfo>();
    if (!m_marquee) m_marquee = std::make_unique<CLMarqueeInfo>();
    return OPOS_SUCCESS;
}

LONG CLineWindow::StartThread()
{
    if (const LONG rc = CDispWindow::StartThread(); rc != OPOS_SUCCESS)
        return rc;
    return m_windowNumber != 0 ? sendEmpty() : OPOS_SUCCESS;
}

LONG CLineWindow::Send(const CStringEx& bytes, LONG& extended)
{
    // Left and top go out one-based, right and bottom unchanged: m_left 0 and m_right 20 send 1
    // and 20.
    return SendFramed({US, 0x28, 0x44, 0x03, 0x00, 0x04, 0x00,
                       m_windowMode == 1 ? kGraphicWindowMode : kCharacterWindowMode,
                       ESC, 0x57, 0x01, 0x01,
                       static_cast<BYTE>(m_left + 1), static_cast<BYTE>(m_top + 1),
                       static_cast<BYTE>(m_right), static_cast<BYTE>(m_bottom)},
                      bytes, {ESC, 0x57, 0x01, 0x00}, extended);
}

LONG CLineWindow::BuildPosition(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd().BuildCursorPosition(out, row + m_top, column + m_left);
}

}   // namespace linedisplay
