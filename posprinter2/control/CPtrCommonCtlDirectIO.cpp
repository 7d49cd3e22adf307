// The control's DirectIO commands: one table row per command number, each calling one operation of
// the control, so that a model control replaces single operations while the numbers stay. The
// commands that talk to the printer put the printer selection in front of their bytes; those that
// wait for a reply bound the wait on the platform clock.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/control/ControlRecords.h"
#include "posprinter2/graphics/NVGraphicByKey.h"
#include "posprinter2/output/PtrCommandIds.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrMisc;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kNoStation = -2;
constexpr LONG kNvBitImages = 0x200;
constexpr LONG kOptionBmpDownload = 11, kOptionBmpRaster = 12, kOptionCode128Type = 23;
constexpr LONG kDoNotPersist = 0;

// The output records the commands send with (control value and port options).
constexpr LONG kCommandControl = 8, kRawControl = 0x10000000, kNvImageControl = 6, kBuzzerControl = 520;
constexpr LONG kOptionsSend = 800, kOptionsAsk = 848, kOptionsLastAnswer = 784, kOptionsImmediate = 4112;

// The reply kinds the commands wait for, and 0, which disarms.
constexpr LONG kReplyCounter = 2, kReplyCompletion = 5, kReplyBuzzer = 6, kReplyNone = 0;
constexpr DWORD kReplyWaitMs = 5000;
constexpr LONG kShortestCompletionWaitMs = 200;
constexpr LONG kLongestPulseMs = 510;

// Port properties: 2 the power state, 7 immediate output offered, 8 the port pulses the drawer
// itself, 1000 the network port reconnects.
constexpr LONG kPortPower = 2, kPortImmediate = 7, kPortDrawerPulse = 8, kPortReconnect = 1000;
constexpr LONG kPowerOnline = 0;

// State items the buzzer's wait reads: no printer, an error, the error gone; 9 offline.
constexpr LONG kItemNoPrinter = 4, kItemError = 8, kItemErrorGone = 5, kItemOffline = 9;
constexpr DWORD kBuzzerPollMs = 100, kBuzzerSettleMs = 500, kBuzzerSettlePollMs = 50;
constexpr LONG kOfflineOffline = 1, kOfflineOnline = 0, kOfflineMachine = 4, kOfflineUnknown = 5;

using posshared::fail;

LONG dataValue(const LONG* data) { return data ? *data : 0; }
BSTR inText(BSTR* text) { return text ? *text : nullptr; }

PTR_DATA_INFO record(LONG station, LONG control, LONG options)
{
    return records::output(station, printerkit::PtrRotation::Normal, control, options);
}

bool isBuzzerPattern(LONG p) { return (p >= 1 && p <= 5) || p == 100 || p == 101; }

// A block reply "7T0" NUL: the buzzer's pattern has sounded. Replies follow one another, each
// starting with '7' and ending with NUL.
bool buzzerDone(const CStringEx& replies)
{
    size_t start = 0;
    while (start < replies.size()) {
        size_t end = start;
        while (end < replies.size() && replies[end] != 0) ++end;
        if (end - start > 2 && replies[start] == '7' && replies[start + 1] == 'T' && replies[start + 2] == '0')
            return true;
        start = end + 1;
    }
    return false;
}

}   // namespace

// ---- the table

LONG CPtrCommonCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    using Operation = LONG (*)(CPtrCommonCtl&, LONG* data, BSTR* text, LONG* ext);
    struct Row {
        LONG command;
        const char* name;
        Operation operation;
    };
    static const Row kCommands[] = {
        {-88127, "setup dialog", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.ShowSetupDialog(d, x); }},
        {100, "printer data", [](CPtrCommonCtl& c, LONG*, BSTR* t, LONG* x) { return c.SendPrinterData(inText(t), x); }},
        {101, "printer data at once",
         [](CPtrCommonCtl& c, LONG*, BSTR* t, LONG* x) { return c.SendPrinterDataDirect(inText(t), x); }},
        {110, "bitmap method",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SelectBitmapMethod(dataValue(d), x); }},
        {111, "NV bit image",
         [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* x) { return c.PrintNVGraphic(dataValue(d), inText(t), x); }},
        {112, "NV graphic by key",
         [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* x) {
             return c.PrintNVGraphicByKey(dataValue(d), plat::encode(CP_ACP, plat::com::bstrView(inText(t))), x);
         }},
        {116, "remove NV image",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.RemoveNVImage(c.GetCurrentStation(), dataValue(d), x); }},
        {130, "reset maintenance counter",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.ResetMaintenanceCounter(dataValue(d), x); }},
        {131, "read maintenance counter",
         [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* x) { return c.ReadMaintenanceCounter(dataValue(d), t, x); }},
        {140, "international character set",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SelectInternationalCharacterSet(dataValue(d), x); }},
        {150, "wait for print completion",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.WaitPrintComplete(dataValue(d), x); }},
        {160, "panel buttons",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.EnablePanelButtons(dataValue(d), x); }},
        {180, "page-mode variant",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SetPageModeVariant(dataValue(d), x); }},
        {300, "clear printer buffer", [](CPtrCommonCtl& c, LONG*, BSTR*, LONG* x) { return c.ClearPrinterBuffer(x); }},
        {301, "reconnect network port",
         [](CPtrCommonCtl& c, LONG*, BSTR*, LONG* x) { return c.ReconnectNetworkPort(x); }},
        {800, "Code 128 type",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SelectCode128Type(dataValue(d), x); }},
        {1001, "drawer kick", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.KickDrawer(dataValue(d), x); }},
        {1400, "Thai print mode",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SetThaiPrintMode(dataValue(d), x); }},
        {1500, "buzzer",
         [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* x) { return c.SoundBuzzer(dataValue(d), inText(t), x); }},
        {1600, "special output mode",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.SetSpecialOutputMode(dataValue(d), x); }},
        {1900, "offline execution state",
         [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* x) { return c.GetOfflineExecutionState(d, x); }},
        {10002, "nothing", [](CPtrCommonCtl&, LONG*, BSTR*, LONG*) { return LONG{OPOS_SUCCESS}; }},
    };
    *ext = 0;
    if (m_familyOutputMode != 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    for (const Row& row : kCommands)
        if (row.command == command) return row.operation(*this, data, text, ext);
    return NotSupported(ext);
}

// ---- what the commands share

LONG CPtrCommonCtl::ConvertDirectIOText(BSTR text, CStringEx& out) const
{
    return CPtrMisc::ConvertBstrToData(Property(PIDX_BinaryConversion), text, out);
}

LONG CPtrCommonCtl::CheckReadyToSend(LONG station, LONG* ext)
{
    if (m_state && m_state->IsRecovering()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckDeviceReady(station, ext); rc != 0) return rc;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SendSelected(const CStringEx& command, const PTR_DATA_INFO& info, LONG station, LONG* ext)
{
    if (const LONG rc = CheckReadyToSend(station, ext); rc != 0) return rc;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt) + command, info, ext);
}

CPtrCommonCtl::ReplyWait CPtrCommonCtl::SendAndAwait(const CStringEx& bytes, const PTR_DATA_INFO& info, LONG kind,
                                                     DWORD waitMs, LONG* rc, LONG* ext)
{
    m_io->PrepareReply(kind, 1);
    *rc = m_io->OutputCommand(bytes, info, ext);
    if (*rc != OPOS_SUCCESS) {
        m_io->PrepareReply(kReplyNone, 1);
        return ReplyWait::Failed;
    }
    if (m_io->WaitForReply(waitMs) != 0) {
        m_io->PrepareReply(kReplyNone, 1);
        return ReplyWait::TimedOut;
    }
    return ReplyWait::Answered;
}

// ---- printer data

LONG CPtrCommonCtl::SendPrinterData(BSTR text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    CStringEx bytes;
    if (ConvertDirectIOText(text, bytes) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    if (bytes.empty()) return OPOS_SUCCESS;
    if (const LONG rc = CheckReadyToSend(kNoStation, ext); rc != 0) return rc;
    ResendSettingsWhenAsked();
    // The application's bytes go as they are; what the printer sends by itself after them comes
    // back as DirectIO events for a while.
    m_io->MarkDirectIO();
    const PTR_DATA_INFO info = record(kNoStation, kRawControl, kOptionsLastAnswer);
    if (const LONG rc = m_io->OutputCommand(bytes, info, ext); rc != 0) {
        m_io->ClearDirectIO();
        return rc;
    }
    if (JournalCopySwitch() == 1 && GetCurrentStation() == kReceipt) m_io->StoreJournal(bytes, info, PTR_STATS_INFO{});
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SendPrinterDataDirect(BSTR text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    LONG immediate = 0;
    if (m_io->GetPortProperty(kPortImmediate, &immediate) != 0 || immediate == 0) return NotSupported(ext);
    CStringEx bytes;
    if (ConvertDirectIOText(text, bytes) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    if (bytes.empty()) return OPOS_SUCCESS;
    if (m_state && (m_state->IsRecovering() || !m_state->IsInitialized()))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    m_io->MarkDirectIO();
    const LONG rc = m_io->OutputCommand(bytes, record(kNoStation, kRawControl, kOptionsImmediate), ext);
    if (rc != 0) m_io->ClearDirectIO();
    return rc;
}

// ---- bitmaps and barcodes

LONG CPtrCommonCtl::SelectBitmapMethod(LONG method, LONG* ext)
{
    if (Property(PIDXPtr_CapRecBitmap, kReceipt) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (method < 0 || method > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG bits = Property(stid::Bitmap, kReceipt);
    if (((method & 0x1) && !(bits & 0x08)) || ((method & 0x2) && !(bits & 0x02))) return NotSupported(ext);
    if (m_options) {
        m_options->SetOption(kOptionBmpDownload, method & 0x1, kDoNotPersist);
        m_options->SetOption(kOptionBmpRaster, (method & 0x2) ? 1 : 0, kDoNotPersist);
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::PrintNVGraphic(LONG number, BSTR text, LONG* ext)
{
    const LONG current = GetCurrentStation();
    const LONG i = current == -1 ? kReceipt : current;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!(Property(stid::Bitmap, i) & kNvBitImages)) return NotSupported(ext);
    if (number < 1 || number > 255) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const CStringEx image = m_rcmd->GetCommand(cmd::PrintNvBitImage, i, number, NVImageScale(*m_property));
    CStringEx bytes;
    if (const LONG rc = MakePlacedNVImageCommands(*m_property, *m_rcmd, image,
                                                  plat::encode(CP_ACP, plat::com::bstrView(text)), bytes, *ext);
        rc != 0)
        return rc;
    if (const LONG rc = CheckReadyToSend(i, ext); rc != 0) return rc;
    ResendSettingsWhenAsked();
    const PTR_DATA_INFO info = record(i, kNvImageControl, kOptionsSend);
    if (const LONG rc = m_io->OutputCommand(bytes, info, ext); rc != 0) return rc;
    if (JournalCopySwitch() == 1 && i == kReceipt) m_io->StoreJournal(bytes, info, PTR_STATS_INFO{});
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SelectCode128Type(LONG type, LONG* ext)
{
    if (Property(PIDXPtr_CapRecBarCode, kReceipt) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (type < 0 || type > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_options) m_options->SetOption(kOptionCode128Type, type, kDoNotPersist);
    return OPOS_SUCCESS;
}

// ---- maintenance counters, character set, completion, panel buttons

LONG CPtrCommonCtl::ResetMaintenanceCounter(LONG counter, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (counter < 10 || counter > 70) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::MaintenanceCounters) == 0) return NotSupported(ext);
    return SendSelected(m_rcmd->GetCommand(cmd::MaintenanceCounterReset, kReceipt, counter),
                        record(kNoStation, kCommandControl, kOptionsSend), kNoStation, ext);
}

LONG CPtrCommonCtl::ReadMaintenanceCounter(LONG counter, BSTR* text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (counter < 10 || counter > 198) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::MaintenanceCounters) == 0) return NotSupported(ext);
    if (const LONG rc = CheckReadyToSend(kNoStation, ext); rc != 0) return rc;
    const CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt) +
        m_rcmd->GetCommand(cmd::MaintenanceCounterRequest, kReceipt, counter);
    LONG rc = 0;
    switch (SendAndAwait(bytes, record(kNoStation, kCommandControl, kOptionsAsk), kReplyCounter, kReplyWaitMs, &rc,
                         ext)) {
    case ReplyWait::Failed: return rc;
    case ReplyWait::TimedOut: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    case ReplyWait::Answered: break;
    }
    CStringEx counted, header, other;
    m_io->GetReplies(counted, header, other);
    // The reply's header byte goes; its text ends at the reply's NUL.
    std::u16string value;
    for (size_t i = 1; i < counted.size() && counted[i] != 0; ++i) value.push_back(counted[i]);
    if (text) {
        SysFreeString(*text);
        *text = SysAllocString(value.c_str());
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SelectInternationalCharacterSet(LONG characterSet, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_property || m_property->IsInternationalSetAvailable(characterSet) != 1)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = SendSelected(m_rcmd->GetCommand(cmd::InternationalSet, kReceipt, characterSet),
                                     record(kNoStation, kCommandControl, kOptionsSend), kNoStation, ext);
        rc != 0)
        return rc;
    SetProperty(pid::InternationalSet, characterSet);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::WaitPrintComplete(LONG timeoutMs, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (timeoutMs <= 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::CompletionRequest) == 0) return NotSupported(ext);
    if (const LONG rc = CheckReadyToSend(kNoStation, ext); rc != 0) return rc;
    const CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt) +
        m_rcmd->GetCommand(cmd::ProcessIdResponse, kReceipt, -1);
    LONG rc = 0;
    switch (SendAndAwait(bytes, record(kNoStation, kCommandControl, kOptionsLastAnswer), kReplyCompletion,
                         static_cast<DWORD>(std::max(timeoutMs, kShortestCompletionWaitMs)), &rc, ext)) {
    case ReplyWait::Failed: return rc;
    case ReplyWait::TimedOut: return fail(ext, OPOS_E_TIMEOUT, 0);
    case ReplyWait::Answered: break;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::EnablePanelButtons(LONG enable, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    return SendSelected(m_rcmd->GetCommand(cmd::PanelButtons, kReceipt, enable),
                        record(kNoStation, kCommandControl, kOptionsSend), kNoStation, ext);
}

// ---- modes

LONG CPtrCommonCtl::SetPageModeVariant(LONG variant, LONG* ext)
{
    if (variant != 0 && variant != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(PIDXPtr_PageModeStation) != PTR_S_RECEIPT)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (Property(stid::PageAreaSelectable, kReceipt) == 0) return NotSupported(ext);
    if (m_pageMode && m_pageMode->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    SetProperty(stid::PageAreaIndex, variant, kReceipt);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SetThaiPrintMode(LONG mode, LONG* ext)
{
    if (mode != 0 && mode != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (Property(pid::ThaiAllowed) == 0 || Property(pid::ThaiOnePass) == 0) return NotSupported(ext);
    SetProperty(pid::OnePassThai, mode);
    // The next output sends the character settings again, in the new mode.
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::GetOfflineExecutionState(LONG* state, LONG* ext)
{
    if (!state) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (m_state->IsOfflineExecution() != 1) return NotSupported(ext);
    LONG errorExt = 0;
    const LONG error = m_state->CheckError(&errorExt);
    const CStringEx request = m_rcmd->GetCommand(cmd::RealtimeStatus, kReceipt, 0);
    if (error == OPOS_SUCCESS &&
        m_state->IsOfflineExecutionCommand(std::string(request.begin(), request.end())) == 1)
        *state = m_state->IsState(kItemOffline, kReceipt) == 1 ? kOfflineOffline : kOfflineOnline;
    else if (error != OPOS_SUCCESS && error != OPOS_E_NOHARDWARE &&
             (errorExt == OPOS_EX_CUTTER || errorExt == OPOS_EX_MECHANICAL))
        *state = kOfflineMachine;
    else
        *state = kOfflineUnknown;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ShowSetupDialog(LONG* data, LONG*)
{
    if (!data) return OPOS_SUCCESS;
    if (*data == 0)
        *data = 1;
    else if (*data == 1 && m_options)
        m_options->ShowSetupDialog();
    return OPOS_SUCCESS;
}

// ---- the port

LONG CPtrCommonCtl::ReconnectNetworkPort(LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    auto* store = dynamic_cast<printerkit::CPtrCommonProperty*>(m_property);
    const bool linkHub = store && store->GetPortServiceInstalled() != 0;
    std::string port;
    bool found = DeviceString(linkHub ? "QVPort" : "Port", port);
    if (found && port.compare(0, 6, "QVPORT") == 0) found = DeviceString("PhysicalPort", port);
    if (!found || (port.find("NET") == std::string::npos && port.find("WIR") == std::string::npos))
        return NotSupported(ext);
    return m_io->SetPortProperty(kPortReconnect, 1) == 0 ? OPOS_SUCCESS : fail(ext, OPOS_E_FAILURE, 0);
}

// The port may pulse the drawer itself (port property 8 answering non-zero); otherwise the pulse
// is sent, its on and off times in 2 ms units.
LONG CPtrCommonCtl::KickDrawer(LONG pulseMs, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!IsNetworkPort()) return NotSupported(ext);
    if (pulseMs < 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    pulseMs = std::min(pulseMs, kLongestPulseMs);
    if (const LONG rc = CheckReadyToSend(kNoStation, ext); rc != 0) return rc;
    if (m_io->SetPortProperty(kPortDrawerPulse, pulseMs) != 0) return OPOS_SUCCESS;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt) +
                                   m_rcmd->GetCommand(cmd::DrawerKick, kReceipt, 1, pulseMs, pulseMs),
                               record(kNoStation, kCommandControl, kOptionsSend), ext);
}

// ---- the buzzer

LONG CPtrCommonCtl::BuildBuzzerCommand(CStringEx& out, DWORD* waitMs, LONG pattern, BSTR text, LONG* ext)
{
    out.clear();
    CStringEx converted;
    LONG count = 0, interval = 0;
    if (ConvertDirectIOText(text, converted) != 0 ||
        !CPtrMisc::ParseBuzzerText(std::string(converted.begin(), converted.end()), count, interval))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // The pattern sounds count times; a tenth more, at least a second, for the printer's answer.
    const long long sounding =
        static_cast<long long>(m_property ? m_property->GetSoundPatternLength(pattern) : 0) * count;
    *waitMs = static_cast<DWORD>(std::min<long long>(sounding + std::max<long long>(sounding / 10, 1000), 0x7FFFFFFF));
    out = m_rcmd->GetCommand(cmd::Buzzer, kReceipt, pattern, count, interval / 100 * 100);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SoundBuzzer(LONG pattern, BSTR text, LONG* ext)
{
    if (Property(pid::Buzzer) == 0) return NotSupported(ext);
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (!isBuzzerPattern(pattern)) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    CStringEx buzzer;
    DWORD waitMs = 0;
    if (const LONG rc = BuildBuzzerCommand(buzzer, &waitMs, pattern, text, ext); rc != 0) return rc;
    // The wait for the sounding's end needs the port to itself.
    if (Property(PIDXPtr_AsyncMode) != 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    m_io->PrepareReply(kReplyBuzzer, 1);
    if (const LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt) + buzzer,
                                            record(-1, kBuzzerControl, kOptionsLastAnswer), ext);
        rc != 0) {
        m_io->PrepareReply(kReplyNone, 1);
        return rc;
    }
    enum class Outcome { Pending, Done, NoPrinter, Error } outcome = Outcome::Pending;
    bool errorSeen = false;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < waitMs) {
        if (m_state->IsState(kItemNoPrinter, 0) == 1) {
            outcome = Outcome::NoPrinter;
            break;
        }
        if (m_state->IsState(kItemError, 0) == 1) errorSeen = true;
        if (errorSeen && m_state->IsState(kItemErrorGone, 0) == 1) {
            outcome = Outcome::Error;
            break;
        }
        CStringEx counted, header, other;
        m_io->GetReplies(counted, header, other);
        if (buzzerDone(header)) {
            outcome = Outcome::Done;
            break;
        }
        Pause(kBuzzerPollMs);
    }
    if (outcome == Outcome::Pending && errorSeen) outcome = Outcome::Error;
    m_io->PrepareReply(kReplyNone, 1);
    switch (outcome) {
    case Outcome::Pending: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    case Outcome::NoPrinter: return fail(ext, OPOS_E_NOHARDWARE, 0);
    case Outcome::Error: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    case Outcome::Done: break;
    }
    // The printer is back to printing when its condition is clear and its port online.
    LONG rc = OPOS_SUCCESS;
    const DWORD settleStart = GetTickCount();
    for (;;) {
        LONG conditionExt = 0;
        rc = m_state->CheckCondition(kNoStation, 0, 0, 0, &conditionExt);
        *ext = conditionExt;
        if (rc != OPOS_SUCCESS && !(rc == OPOS_E_OFFLINE && conditionExt == 0)) break;
        LONG power = -1;
        m_io->GetPortProperty(kPortPower, &power);
        if (rc == OPOS_SUCCESS && power == kPowerOnline) break;
        if (GetTickCount() - settleStart >= kBuzzerSettleMs) break;
        Pause(kBuzzerSettlePollMs);
    }
    return rc;
}

}   // namespace posprinter2
