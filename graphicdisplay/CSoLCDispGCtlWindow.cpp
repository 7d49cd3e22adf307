// The window methods: CreateWindow, DestroyWindow and RefreshWindow.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Validates all the arguments before anything is built, then creates the window in a local
// pointer, opens it, and only after that puts it in its slot. A failure at any step leaves the
// window slots and the current window as they were.
LONG CSoLCDispGCtl::CreateWindow(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                                 LONG windowHeight, LONG windowWidth)
{
    return ServiceCall::run(
        *this, row(kCreateWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            LONG place = 0;
            // Takes the lowest free slot from 1 up; slot 0 is not offered. With 1 and 2 in use,
            // the new window becomes 3. Since 0 is no valid place, it also serves as the mark for
            // nothing found.
            for (LONG n = 1; n < kMaxWindows && !place; ++n)
                if (!m_windows[n]) place = n;
            if (!place) return failWith(ext, OPOS_E_ILLEGAL, kNoFreeWindow);
            const LONG rows = m_settings.deviceRows, columns = m_settings.deviceColumns;
            if (viewportRow < 0 || viewportRow >= rows) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (viewportColumn < 0 || viewportColumn >= columns) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            // The height is compared with the display before it is added to the row, so a huge
            // value cannot overflow the sum. On a 4-row display, row 2 with height 3 reaches 5 and
            // is refused.
            if (viewportHeight < 1 || viewportHeight > rows || viewportRow + viewportHeight > rows)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
            if (viewportWidth < 1 || viewportWidth > columns || viewportColumn + viewportWidth > columns)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
            // A window must be at least as high as its viewport and no higher than kMaxWindowSide.
            if (windowHeight < viewportHeight || windowHeight > kMaxWindowSide)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(5));
            // A window may outgrow its viewport in one direction only.
            if (windowWidth < viewportWidth || (windowHeight > viewportHeight && windowWidth > viewportWidth) ||
                windowWidth > kMaxWindowSide)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(6));
            // In standard mode the viewports of windows 1 and up may together not exceed the
            // display's area; window 0 is not counted. On a 4 by 20 display, which has 80 cells,
            // an existing 2 by 20 viewport and a new 3 by 20 one make 40 + 60 = 100, so the new
            // window is refused. The error uses number 7, one past the six real arguments.
            if (m_layout->IsStandardMode()) {
                LONG area = viewportHeight * viewportWidth;
                for (LONG n = 1; n < kMaxWindows; ++n)
                    if (m_windows[n]) {
                        const DispRect v = m_windows[n]->GetViewport();
                        area += (v.bottom - v.top) * (v.right - v.left);
                    }
                if (area > rows * columns) return failWith(ext, OPOS_E_ILLEGAL, badArgument(7));
            }
            auto window = std::make_unique<CDispWindow>();
            window->SetDoubleByte(m_settings.doubleByte);
            // The output, fonts and layout are lent as raw pointers and stay owned by the control.
            // If creation fails, the local pointer destroys the window on return.
            if (LONG r = window->Create(viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight,
                                        windowWidth, m_property, m_output.get(), m_fonts.get(), m_layout.get())) {
                ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                return r;
            }
            // The window's slot takes its send reports from its first block on.
            m_windowExists[place] = true;
            // Undoes the slot's flag when opening fails. The extended code is read before the
            // window is destroyed and the output object is called, so neither can replace it.
            if (LONG r = window->Open(place)) {
                m_windowExists[place] = false;
                ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                window.reset();
                m_output->RemoveShownWindow(place);
                return keepOrMapOffline(r, ext);
            }
            // From here on the window is visible to the other methods. The slot is filled before
            // m_currentWindow points at it, and a new window always becomes the current one.
            m_windows[place] = std::move(window);
            m_currentWindow = place;
            m_output->AddShownWindow(place);
            return static_cast<LONG>(OPOS_SUCCESS);
        },
        viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight, windowWidth);
}

// Closes and frees the current window, then makes window 0 current. Any failure on the way returns
// before the slot is touched, so the window still exists and the call can be repeated.
LONG CSoLCDispGCtl::DestroyWindow()
{
    return ServiceCall::run(*this, row(kDestroyWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                // Window 0 has to stay, because it is what m_currentWindow falls
                                // back to after any other window is destroyed.
                                if (m_currentWindow == 0) return failWith(ext, OPOS_E_ILLEGAL, 0);
                                if (LONG r = CheckDeviceReady(ext)) return r;
                                ext = 0;
                                CDispWindow& w = *m_windows[m_currentWindow];
                                // Output still waiting is flushed while the window is open; if
                                // that fails, the window is not closed.
                                if (LONG r = w.FlushOutput()) {
                                    ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                                    return keepOrMapOffline(r, ext);
                                }
                                if (LONG r = w.Close()) {
                                    ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                                    return keepOrMapOffline(r, ext);
                                }
                                // These steps use m_currentWindow as the index, so it goes back to
                                // 0 last. The reference w is dead once the slot is reset and must
                                // not be used after that.
                                m_output->RemoveShownWindow(m_currentWindow);
                                m_windowExists[m_currentWindow] = false;
                                m_windows[m_currentWindow].reset();
                                m_currentWindow = 0;
                                return static_cast<LONG>(OPOS_SUCCESS);
                            });
}

LONG CSoLCDispGCtl::RefreshWindow(LONG window)
{
    return ServiceCall::run(
        *this, row(kRefreshWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // Device windows are counted on top of window 0, so the number may equal
            // deviceWindows: with 3 of them, 0 to 3 are possible. The test against kMaxWindows
            // must come before the slot is indexed.
            if (window < 0 || window > m_settings.deviceWindows || window >= kMaxWindows || !m_windows[window])
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (LONG r = CheckDeviceReady(ext)) return r;
            ext = 0;
            // Refreshing also selects the window. This happens before the work, because
            // currentWindowText acts on the current one, and the selection stays even if the
            // refresh fails.
            m_currentWindow = window;
            const LONG r = currentWindowText([](CDispWindow& w) { return w.RefreshWindow(); }, ext);
            return keepOrMapOffline(r, ext);
        },
        window);
}

}   // namespace graphicdisplay
