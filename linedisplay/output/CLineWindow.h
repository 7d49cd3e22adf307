// The character-mode window. Every block it sends is framed as the display's window 1 around the
// viewport, so that the display wraps at the viewport's right edge and scrolls only inside it.
#pragma once

#include "linedisplay/output/CDispWindow.h"

namespace linedisplay {

class CLineWindow : public CDispWindow {
public:
    CLineWindow() = default;
    // The worker ends before this window's parts go: it may be sending through them.
    ~CLineWindow() override { StopThread(); }
    LONG Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows, LONG columns,
                DisplaySink& sink, LONG enabled) override;
    // Double-byte only on a device with double-byte characters (the shared double-byte flag).
    LONG IsDoubleByteCharacterSet(LONG word) const override;
    // The worker pauses, and an empty block: the display leaves this window's framing.
    LONG Deactivate() override;
    // MarqueeType registers the window's marquee area with the output object first.
    LONG SetProperty(LONG index, LONG value) override;

protected:
    LONG Send(const CStringEx& bytes, LONG& extended) override;
    LONG BuildPosition(CStringEx& out, LONG row, LONG column) const override;
    // Windows 1 and up: an empty block puts the window into the output object's window list
    // before its first text.
    LONG StartThread() override;
    LONG CreateMarqueeTeletype() override;
    // The output object's: it follows the marquee areas of all windows and the graphic window.
    LONG MinimumMarqueeWait() const override { return m_sink ? m_sink->MinimumMarqueeWait() : 0; }

private:
    LONG sendEmpty();
};

}   // namespace linedisplay
