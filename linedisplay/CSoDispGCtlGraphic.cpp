// The line display's graphic window: DirectIO 2 (the next CreateWindow makes it), 3 (the bitmaps
// it shows), 5 (its font) and 7 (the command that shows a downloaded bitmap), and the window
// CreateWindow makes.
#include "linedisplay/CSoDispGCtl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr LONG kRequestGraphicWindow = 2, kGraphicFont = 5, kShowBitmap = 7;
constexpr LONG kSecondArgument = 300002;
constexpr LONG kEnabledDevice = 7;   // open, claimed, enabled

}   // namespace

std::unique_ptr<CDispWindow> CSoDispGCtl::newWindow(bool graphic, LONG entryNumber)
{
    std::unique_ptr<CDispWindow> made;
    if (graphic) {
        auto g = std::make_unique<CGraphicWindow>();
        LONG ext = 0;
        g->SetFont(m_graphicFont, ext, CGraphicWindow::SendFont::No);
        g->SetBitmapInfo(&m_bitmapInfo);
        made = std::move(g);
    } else {
        made = std::make_unique<CLineWindow>();
    }
    made->SetSharedObjects(entryNumber, m_windowMode, m_doubleByte);
    return made;
}

LONG CSoDispGCtl::graphicDirectIO(LONG command, LONG* data, LONG& ext)
{
    if (const LONG refused = CheckState(kEnabledDevice)) return refused;
    const LONG value = data ? *data : 0;
    switch (command) {
    case kRequestGraphicWindow:
        // One graphic window at a time.
        if (m_graphicWindow != 0) {
            ext = 0;
            return OPOS_E_ILLEGAL;
        }
        m_graphicRequested = true;
        return OPOS_SUCCESS;
    case kGraphicFont: {
        if (value != CGraphicWindow::kFont8x16 && value != CGraphicWindow::kFont6x8) {
            ext = kSecondArgument;
            return OPOS_E_ILLEGAL;
        }
        m_graphicFont = value;
        auto* g = dynamic_cast<CGraphicWindow*>(window(m_graphicWindow));
        return g ? g->SetFont(value, ext, CGraphicWindow::SendFont::No) : OPOS_SUCCESS;
    }
    case kShowBitmap: {
        if (value < 1 || value > 255) {
            ext = kSecondArgument;
            return OPOS_E_ILLEGAL;
        }
        const CDispWindow* current = window(m_currentWindow);
        if (!current || !current->IsGraphic()) {
            ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
        // Bitmap n, whole, at the device window's origin.
        const BYTE show[] = {0x1F, 0x28, 0x46, 0x0C, 0x00, 0x01, static_cast<BYTE>(value), 0x01, 0x01,
                             0, 0, 0, 0, 0, 0, 0, 0};
        const LONG rc = m_output->Output(show, static_cast<LONG>(sizeof show), kDeviceOutputId, &ext, 0);
        return MapOffline(rc, ext);
    }
    default: ext = kSecondArgument; return OPOS_E_ILLEGAL;
    }
}

LONG CSoDispGCtl::bitmapDirectIO(LONG* data, BSTR* text, LONG& ext)
{
    if (const LONG refused = CheckState(kEnabledDevice)) return refused;
    // The bitmaps change only while no window shows them.
    if (m_graphicWindow != 0) {
        ext = 0;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    const LONG number = data ? *data : 0;
    const std::u16string file = text && *text ? std::u16string(plat::com::bstrView(*text)) : std::u16string();
    const CDispBmpInfo backup = m_bitmapInfo;
    if (file.empty()) {
        if (const LONG rc = m_bitmapInfo.RemoveBitmap(number); rc != OPOS_SUCCESS) {
            ext = kSecondArgument;
            return rc;
        }
    } else if (const LONG rc = m_bitmapInfo.LoadBitmap(plat::toUtf8(file), number, ext); rc != OPOS_SUCCESS) {
        return rc;
    }
    CStringEx download;
    m_bitmapInfo.BuildDownloadCommand(download);
    const LONG rc = m_output->Output(download.data(), static_cast<LONG>(download.size()), kDeviceOutputId, &ext, 0);
    if (rc != OPOS_SUCCESS) {
        m_bitmapInfo = backup;
        return MapOffline(rc, ext);
    }
    ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
