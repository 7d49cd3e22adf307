// CheckHealth at its levels, DirectIO's commands, and DefineGlyph's call frame (its body:
// CSoDispGCtlGlyph.cpp).
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/CSoDispGCtlParts.h"

#include "linedisplay/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/ShareStateView.h"

#include <cstdio>
#include <mutex>

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace ctlparts;

// --- CheckHealth and DirectIO ------------------------------------------------------------------

LONG CSoDispGCtl::healthText(const char* heading, LONG& ext)
{
    std::u16string name;
    if (m_property) m_property->GetString(name, PIDX_DeviceName);
    std::string line = "DeviceName=" + plat::toUtf8(name);
    if (static_cast<LONG>(line.size()) > m_settings.deviceColumns) line.resize(static_cast<size_t>(m_settings.deviceColumns));
    const std::string text = std::string("\n") + heading + "\n" + line;
    CDispWindow* w = window(m_currentWindow);
    if (!w) return OPOS_E_ILLEGAL;
    // The text goes out as it stands, whatever BinaryConversion says.
    const LONG rc = w->DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
    ext = rc == OPOS_SUCCESS ? 0 : w->ResultCodeExtended();
    return rc;
}

LONG CSoDispGCtl::checkHealthBody(LONG level, LONG& ext)
{
    for (LONG n = 0; n <= m_settings.deviceWindows && n < kMaxWindows; ++n) {
        const CDispWindow* w = window(n);
        if (w && (w->GetProperty(kMarqueeType) != 0 || w->GetProperty(kInterCharacterWait) != 0)) return OPOS_E_BUSY;
    }
    LONG rc = OPOS_SUCCESS;
    switch (level) {
    case kInternalCheck:
        if (m_property) m_property->SetString(PIDX_CheckHealthText, u"Internal HCheck: Complete");
        rc = PrinterGate(ext);
        if (rc == OPOS_SUCCESS) rc = m_output->Output(nullptr, 0, kDeviceOutputId, &ext, 0);
        break;
    case kExternalCheck:
        if (m_property) m_property->SetString(PIDX_CheckHealthText, u"External HCheck: Complete");
        rc = healthText("External HCheck!!", ext);
        if (rc == OPOS_SUCCESS) CountDisplayStatistic(CDispStatistics::kOnlineTransitionCount);
        break;
    case kInteractiveCheck: rc = interactiveCheck(ext); break;
    default: ext = kBadClaimTimeout; return OPOS_E_ILLEGAL;
    }
    if (rc == OPOS_E_ILLEGAL) return OPOS_E_FAILURE;
    return MapOffline(rc, ext);
}

LONG CSoDispGCtl::CheckHealth(LONG level)
{
    return ServiceCall::run(*this, row(posshared::kCheckHealthRow), 7,
                            [&](LONG& ext) { return checkHealthBody(level, ext); }, level);
}

// DirectIO 0 and 1: the caller's bytes to the display, framed (0) or as they are (1).
LONG CSoDispGCtl::directBytes(LONG command, BSTR* text, LONG& ext)
{
    if (LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    std::string bytes;
    const std::u16string source = text && *text ? std::u16string(plat::com::bstrView(*text)) : std::u16string();
    if (const LONG converted = ConvertToBinary(source, bytes); converted != OPOS_SUCCESS) {
        ext = kBadClaimTimeout;
        return converted;
    }
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const LONG count = static_cast<LONG>(bytes.size());
    const LONG rc = command == 0 ? m_output->Output(data, count, kDeviceOutputId, &ext, 0)
                                 : m_output->SendData(data, count, kDeviceOutputId, &ext);
    return MapOffline(rc, ext);
}

LONG CSoDispGCtl::directIOBody(LONG command, LONG* data, BSTR* text, LONG& ext)
{
    switch (command) {
    case 0:
    case 1: return directBytes(command, text, ext);
    case 4: {
        if (LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
        const CDispWindow* w = window(m_currentWindow);
        if (data) *data = w && w->IsGraphic() ? 2 : 1;
        return OPOS_SUCCESS;
    }
    case 6: {
        const LONG value = data ? *data : 0;
        if (value != 20 && value != 21) {
            ext = kSecondArgument;
            return OPOS_E_ILLEGAL;
        }
        m_windowMode = value == 21 ? 1 : 0;
        m_output->SetSharedObjects(m_graphicWindow, m_windowMode, m_doubleByte);
        return OPOS_SUCCESS;
    }
    case 2:
    case 5:
    case 7: return graphicDirectIO(command, data, ext);
    case 3: return bitmapDirectIO(data, text, ext);
    case kSetupDialogCommand: return setupDialog(data, ext);
    default: ext = kBadClaimTimeout; return OPOS_E_ILLEGAL;
    }
}

LONG CSoDispGCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return ServiceCall::run(*this, row(posshared::kDirectIORow), kMustBeOpen,
                            [&](LONG& ext) { return directIOBody(command, data, text, ext); }, command, data, text);
}

// The text and window methods: CSoDispGCtlText.cpp and CSoDispGCtlWindow.cpp.

LONG CSoDispGCtl::DefineGlyph(LONG glyphCode, const std::string& glyph)
{
    // The capability is looked at before the state: the body checks both.
    return ServiceCall::run(*this, row(kDefineGlyphRow), 0,
                            [&](LONG& ext) { return defineGlyphBody(glyphCode, glyph, ext); }, glyphCode, glyph);
}

}   // namespace linedisplay
