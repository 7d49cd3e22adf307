// CheckHealth at its three levels, the statistics methods and the firmware refusals.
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

// Runs the health check at the level asked for and guards and forwards the statistics calls.
// CheckHealth refuses a busy display, lets one of three checks run, and then adjusts its result
// for the caller. The external and interactive checks share testDisplay, which writes on the
// current window. The statistics methods pass one common refusal test before they reach
// m_statistics.
LONG CSoLCDispGCtl::CheckHealth(LONG level)
{
    return ServiceCall::run(
        *this, row(posshared::kCheckHealthRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // A running marquee or teletype keeps the display busy.
            for (LONG n = 0; n < kMaxWindows && n <= m_settings.deviceWindows; ++n) {
                // A slot is empty when its window does not exist. The loop includes the number
                // deviceWindows itself, so a value of 2 covers windows 0, 1 and 2, and the array
                // size bounds it in any case.
                CDispWindow* w = m_windows[n].get();
                if (w && (w->GetPropertyNumber(PropMarqueeType) || w->GetPropertyNumber(PropInterCharacterWait)))
                    return failWith(ext, OPOS_E_BUSY, 0);
            }
            LONG r = OPOS_SUCCESS;
            switch (level) {
            case 1: r = InternalHealthCheck(ext); break;
            case 2: r = ExternalHealthCheck(ext); break;
            case 3: {
                ext = 0;
                AFX_MANAGE_STATE(AfxGetStaticModuleState());
                // The dialog gets this object so that its Start can run InteractiveHealthCheck; no
                // check is started from here.
                CDispCH3 dialog(this);
                dialog.DoModal();
                m_property->SetString(PIDX_CheckHealthText, dialog.Cancelled() ? u"Interactive HCheck: Canceled"
                                                                                : u"Interactive HCheck: Complete");
                // Result and extended code are read from the dialog after it has closed.
                r = dialog.Result();
                ext = dialog.Extended();
                break;
            }
            // Returns directly, so a wrong level stays an illegal argument and is not turned into
            // a failure below.
            default: return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            }
            // The caller's own arguments were valid at this point, so an illegal result from
            // inside a check is reported as a failure.
            if (r == OPOS_E_ILLEGAL) r = OPOS_E_FAILURE;
            return keepOrMapOffline(r, ext);
        },
        level);
}

LONG CSoLCDispGCtl::InternalHealthCheck(LONG& ext)
{
    // Set before the readiness test, so the text is the same whatever the result.
    m_property->SetString(PIDX_CheckHealthText, u"Internal HCheck: Complete");
    if (LONG r = CheckDeviceReady(ext)) return r;
    // The display's answer to an empty block on the device-wide slot is the check's result.
    return m_output->SendToDisplay(CStringEx(), COutputDisp::kDeviceSlot, ext);
}

LONG CSoLCDispGCtl::testDisplay(const std::string& lead, LONG& ext)
{
    std::u16string name;
    m_property->GetString(name, PIDX_DeviceName);
    std::u16string line = u"DeviceName=" + name;
    // A negative column count leaves the line uncut. With 20 columns, the 11 characters of the
    // label leave 9 for the name, so FrontDisplay is shown as FrontDisp.
    if (m_settings.deviceColumns >= 0 && line.size() > static_cast<size_t>(m_settings.deviceColumns)) {
        line.resize(static_cast<size_t>(m_settings.deviceColumns));
        // A character cut in half is left out whole.
        if (!line.empty() && line.back() >= 0xD800 && line.back() <= 0xDBFF) line.pop_back();
    }
    // The line is converted after the cut, so the columns are counted in UTF-16 units and not in
    // UTF-8 bytes.
    const std::string text = lead + plat::toUtf8(line);
    const LONG binary = m_property->GetNumber(PIDX_BinaryConversion);
    // The test text is plain, so BinaryConversion is switched off while it is shown; otherwise the
    // text would be subject to the caller's conversion setting.
    m_property->SetNumber(PIDX_BinaryConversion, 0);
    const LONG r = currentWindowText(
        [&](CDispWindow& w) {
            return w.DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
        },
        ext);
    countDisplayed(r);
    // Puts the caller's setting back on success and failure alike. A return added between the two
    // SetNumber calls would leave the conversion switched off.
    m_property->SetNumber(PIDX_BinaryConversion, binary);
    return r;
}

LONG CSoLCDispGCtl::ExternalHealthCheck(LONG& ext)
{
    m_property->SetString(PIDX_CheckHealthText, u"External HCheck: Complete");
    return testDisplay("\nExternal HCheck!!\n", ext);
}

LONG CSoLCDispGCtl::InteractiveHealthCheck(LONG& ext)
{
    // Does not set CheckHealthText: CheckHealth does so when the dialog closes, because only then
    // is it known whether it was cancelled.
    if (LONG r = CheckDeviceReady(ext)) return r;
    return testDisplay("\nInteractive HCheck!!\n", ext);
}

LONG CSoLCDispGCtl::statisticsRefusal(bool needsUpdate, LONG& ext) const
{
    // Reading needs the reporting capability alone; reset and update need both.
    if (!m_capStatisticsReporting || (needsUpdate && !m_capUpdateStatistics))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    // The shared printer state matters only when this object does not own the port. A missing
    // state object counts as not ready, as does any value other than 1.
    if (!m_portOwnerFlag && (!m_state || m_state->IsInitialized() != 1))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    // The capabilities may be there while the statistics are not running; this gets the same code
    // as a missing capability.
    if (!statisticsActive()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::ResetStatistics(const char* statistics)
{
    const std::string list = statistics ? statistics : "";
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::ResetStatistics), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // Resetting changes the counters, so the update capability is required.
            if (LONG r = statisticsRefusal(true, ext)) return r;
            return m_statistics->ResetStatistics(plat::toUtf16(list), &ext);
        },
        list);
}
LONG CSoLCDispGCtl::RetrieveStatistics(BSTR* statistics)
{
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::RetrieveStatistics),
        kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = statisticsRefusal(false, ext)) return r;
            // The pointer itself must be there, but a null BSTR behind it is accepted and read as
            // an empty list.
            if (!statistics) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            // Copies the characters, because the BSTR they come from is freed below.
            std::u16string text = *statistics ? std::u16string(plat::com::bstrView(*statistics)) : u"";
            const LONG r = m_statistics->RetrieveStatistics(text, &ext);
            // The string is in and out: the caller's BSTR is freed and replaced by a new one that
            // the caller then owns. This happens on a failed retrieve too, so the old pointer must
            // not be used after the call. SysFreeString accepts null.
            SysFreeString(*statistics);
            *statistics = plat::com::allocBstr(text);
            return r;
        },
        statistics);
}
LONG CSoLCDispGCtl::UpdateStatistics(const char* statistics)
{
    const std::string list = statistics ? statistics : "";
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::UpdateStatistics), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = statisticsRefusal(true, ext)) return r;
            // The list is passed on as UTF-16; result and extended code come from the statistics
            // object.
            return m_statistics->UpdateStatistics(plat::toUtf16(list), &ext);
        },
        list);
}
// The display has no firmware to compare or update.
LONG CSoLCDispGCtl::CompareFirmwareVersion(const char* fileName, LONG* result)
{
    // The macro has to supply the return value, since no return statement follows it.
    GRAPHICDISPLAY_NOT_CARRIED(kStatisticsRows + StatisticsRow::CompareFirmwareVersion,
                               kMustBeOpen | kMustBeClaimed | kMustBeEnabled, fileName, result);
}
LONG CSoLCDispGCtl::UpdateFirmware(const char* fileName)
{
    GRAPHICDISPLAY_NOT_CARRIED(kStatisticsRows + StatisticsRow::UpdateFirmware,
                               kMustBeOpen | kMustBeClaimed | kMustBeEnabled, fileName);
}

}   // namespace graphicdisplay
