// The line display's window methods: creating a text window in a free entry, destroying the
// current one and refreshing one.
#include "linedisplay/CSoDispGCtl.h"

#include "linedisplay/output/CLineWindow.h"
#include "platform/opos/OposConstants.h"
#include "posshared/display/DisplayDispatchRows.h"

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace posshared::display;

namespace {

// Windows may be up to this many cells high or wide.
constexpr LONG kMaxWindowCells = 1024;

const plat::com::DispatchEntry& entry(DISPID id) { return CSoDispGCtl::dispatchMap()[static_cast<size_t>(id) - 1]; }

}   // namespace

// The first argument that does not fit the device, as its extended code; 0 when all fit. A window
// may be larger than its viewport in one direction only.
LONG CSoDispGCtl::windowArgumentsRefusal(LONG viewportRow, LONG viewportColumn, LONG viewportHeight,
                                         LONG viewportWidth, LONG windowHeight, LONG windowWidth) const
{
    const LONG rows = m_settings.deviceRows, columns = m_settings.deviceColumns;
    if (viewportRow < 0 || viewportRow >= rows) return badArgument(1);
    if (viewportColumn < 0 || viewportColumn >= columns) return badArgument(2);
    if (viewportHeight < 1 || viewportHeight > rows || viewportRow + viewportHeight > rows) return badArgument(3);
    if (viewportWidth < 1 || viewportWidth > columns || viewportColumn + viewportWidth > columns)
        return badArgument(4);
    if (windowHeight < viewportHeight || windowHeight > kMaxWindowCells) return badArgument(5);
    if (windowWidth < viewportWidth || windowWidth > kMaxWindowCells ||
        (windowHeight > viewportHeight && windowWidth > viewportWidth))
        return badArgument(6);
    return 0;
}

LONG CSoDispGCtl::CreateWindow(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                               LONG windowHeight, LONG windowWidth)
{
    const LONG rc = ServiceCall::run(
        *this, entry(kCreateWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // Every CreateWindow ends the request of DirectIO 2, whatever it answers.
            const bool graphic = m_graphicRequested.exchange(false);
            LONG free = 0;
            for (LONG n = 1; n < kMaxWindows && !free; ++n)
                if (!window(n)) free = n;
            if (!free) {
                ext = OPOS_EX_NO_FREE_WINDOW;
                return OPOS_E_ILLEGAL;
            }
            // A graphic window checks its geometry (in dots) itself.
            if (const LONG refusal = graphic ? 0
                                             : windowArgumentsRefusal(viewportRow, viewportColumn, viewportHeight,
                                                                      viewportWidth, windowHeight, windowWidth)) {
                ext = refusal;
                return OPOS_E_ILLEGAL;
            }
            std::unique_ptr<CDispWindow> made = newWindow(graphic, free);
            if (const LONG r = made->Create(viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight,
                                            windowWidth, *m_output, number(PIDX_DeviceEnabled));
                r != OPOS_SUCCESS) {
                ext = made->ResultCodeExtended();
                return r;
            }
            // In the table before its first (empty) block, so that the port's completion of that
            // block reaches the wait.
            CDispWindow* w = made.get();
            installWindow(free, std::move(made));
            if (const LONG r = w->Initialize(free); r != OPOS_SUCCESS) {
                ext = w->ResultCodeExtended();
                removeWindow(free);
                return MapOffline(r, ext);
            }
            m_currentWindow = free;
            if (graphic) {
                m_graphicWindow = free;
                m_output->SetSharedObjects(m_graphicWindow, m_windowMode, m_doubleByte);
            }
            return OPOS_SUCCESS;
        },
        viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight, windowWidth);
    m_graphicRequested = false;
    return rc;
}

LONG CSoDispGCtl::DestroyWindow()
{
    return ServiceCall::run(*this, entry(kDestroyWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                if (m_currentWindow == 0) return OPOS_E_ILLEGAL;
                                if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
                                CDispWindow* w = window(m_currentWindow);
                                if (!w) return OPOS_E_ILLEGAL;
                                ext = 0;
                                LONG r = w->Deactivate();
                                if (r == OPOS_SUCCESS) r = w->Destroy();
                                if (r != OPOS_SUCCESS) {
                                    ext = w->ResultCodeExtended();
                                    return MapOffline(r, ext);
                                }
                                if (w->IsGraphic()) {
                                    m_graphicWindow = 0;
                                    m_output->SetSharedObjects(m_graphicWindow, m_windowMode, m_doubleByte);
                                    m_bitmapInfo.ClearRects();
                                }
                                removeWindow(m_currentWindow);
                                m_currentWindow = 0;
                                return OPOS_SUCCESS;
                            });
}

LONG CSoDispGCtl::RefreshWindow(LONG windowNumber)
{
    return ServiceCall::run(
        *this, entry(kRefreshWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (windowNumber < 0 || windowNumber > m_settings.deviceWindows || !window(windowNumber)) {
                ext = badArgument(1);
                return OPOS_E_ILLEGAL;
            }
            if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
            m_currentWindow = windowNumber;
            return currentWindowCall(ext, [](CDispWindow& w) { return w.RefreshWindow(); });
        },
        windowNumber);
}

LONG CSoDispGCtl::windowProperty(LONG index, LONG value, LONG& ext)
{
    CDispWindow* w = window(m_currentWindow);
    if (!w) return OPOS_E_ILLEGAL;
    const LONG r = w->SetProperty(index, value);
    if (r != OPOS_SUCCESS) ext = w->ResultCodeExtended();
    return r;
}

LONG CSoDispGCtl::timedProperty(LONG index, LONG value, LONG& ext)
{
    const DisplaySettings& s = m_settings;
    auto refuse = [&](LONG code) {
        ext = code;
        return OPOS_E_ILLEGAL;
    };
    if (index == winprop::kInterCharacterWait) {
        if (s.capICharWait == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    }
    if (index == winprop::kMarqueeType) {
        const CDispWindow* w = window(m_currentWindow);
        if (!w) return OPOS_E_ILLEGAL;
        if (((value == 3 || value == 4) && s.capHMarquee == 0) || ((value == 1 || value == 2) && s.capVMarquee == 0))
            return refuse(OPOS_EX_NO_CAPABILITY);
        if (value == 5 && ((w->rows() > w->viewportRows() && s.capVMarquee == 0) ||
                           (w->columns() > w->viewportColumns() && s.capHMarquee == 0)))
            return refuse(OPOS_EX_OUT_OF_RANGE);
        if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    }
    return windowProperty(index, value, ext);
}

}   // namespace linedisplay
