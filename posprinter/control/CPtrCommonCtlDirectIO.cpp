// The control's DirectIO commands: one table row per command number and one operation per row,
// so that model controls replace single commands. Commands that talk to the printer put the
// select command in front of their bytes; those that wait for a reply bound the wait.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrCommandIds.h"

#include <algorithm>
#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

// The station the builder makes device commands for (it builds nothing for "no station").
constexpr LONG kDeviceCommands = 0;
constexpr LONG kNvBitImages = 0x200, kNvGraphicsByKey = 0x400;
// Alignments of the NV image commands' text: justifications, or a left margin above 0.
constexpr LONG kLeft = -1, kCentre = -2, kRight = -3;

// Reply kinds the commands wait for.
constexpr LONG kReplyCounter = 2, kReplyCompletion = 5, kReplyBuzzer = 6;

constexpr LONG kReplyWaitMs = 5000;
constexpr LONG kShortestCompletionWaitMs = 200;
constexpr LONG kLongestPulseMs = 510;
// Port property 8 pulses the drawer through the port; 1: the port did it, 0: the service sends.
constexpr LONG kPortDrawerPulse = 8;
constexpr LONG kPortPulsed = 1;

using posshared::fail;

// The alignment text is a decimal number; anything else counts as 0 (left).
LONG alignmentValue(const std::string& text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size() || text.size() - i > 9) return 0;
    LONG v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
    }
    return negative ? -v : v;
}

using Handler = LONG (CPtrCommonCtl::*)(LONG*, BSTR*, LONG*);
struct DirectIoRow {
    LONG command;
    const char* name;
    Handler handler;   // null: answers 106 with 10009
};

}   // namespace

// ---- the table

LONG CPtrCommonCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    static const DirectIoRow kCommands[] = {
        {-88127, "show the setup sheet", &CPtrCommonCtl::ShowSetupSheet},
        {100, "send raw data", &CPtrCommonCtl::SendRawData},
        {101, "send direct data", &CPtrCommonCtl::SendDirectData},
        {110, "bitmap method", &CPtrCommonCtl::SetBitmapMethod},
        {111, "print NV bit image", &CPtrCommonCtl::PrintNvBitImage},
        {112, "print NV graphics by key", &CPtrCommonCtl::PrintNvGraphicsByKey},
        {116, "delete NV image", &CPtrCommonCtl::DeleteNvImage},
        {120, "slip full mode", &CPtrCommonCtl::SetSlipFullMode},
        {121, "reject slip command", &CPtrCommonCtl::RejectSlipCommand},
        {130, "reset maintenance counter", &CPtrCommonCtl::ResetMaintenanceCounter},
        {131, "read maintenance counter", &CPtrCommonCtl::ReadMaintenanceCounter},
        {140, "international set", &CPtrCommonCtl::SelectInternationalSet},
        {150, "wait for output", &CPtrCommonCtl::WaitOutputComplete},
        {160, "panel buttons", &CPtrCommonCtl::EnablePanelButtons},
        {180, "page-mode form", &CPtrCommonCtl::SetDirectIO180Value},
        {200, "not offered", nullptr},
        {300, "recover from error", &CPtrCommonCtl::RecoverFromError},
        {301, "network port flag", &CPtrCommonCtl::SetNetworkPortFlag},
        {800, "Code 128 type", &CPtrCommonCtl::SetCode128Type},
        {1001, "open drawer", &CPtrCommonCtl::OpenDrawer},
        {1400, "multilingual font", &CPtrCommonCtl::SetMultilingualFontMode},
        {1500, "sound buzzer", &CPtrCommonCtl::SoundBuzzer},
        {1600, "value 1600", &CPtrCommonCtl::SetDirectIO1600Value},
        {1700, "value 1700", &CPtrCommonCtl::SetDirectIO1700Value},
        {1900, "offline status", &CPtrCommonCtl::GetOfflineStatus},
        {2000, "value 2000", &CPtrCommonCtl::SetDirectIO2000Value},
    };
    *ext = 0;
    if (command == 10002) return OPOS_SUCCESS;
    for (const DirectIoRow& row : kCommands)
        if (row.command == command)
            return row.handler ? (this->*row.handler)(data, text, ext)
                               : fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return NotSupported(ext);
}

// ---- helpers of the commands

LONG CPtrCommonCtl::SendWithRequest(const CStringEx& command, const PTR_DATA_INFO& info, LONG station,
                                    LONG* ext)
{
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(command);
    if (const LONG rc = ReadyCheck(station, ext); rc != 0) return rc;
    return m_io->OutputCommand(bytes, info, ext);
}

LONG CPtrCommonCtl::AskPrinter(const CStringEx& request, LONG replyKind, const PTR_DATA_INFO& record, DWORD waitMs,
                               CStringEx* reply, LONG* ext)
{
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    m_io->PrepareReply(replyKind, 1);
    if (const LONG rc = m_io->OutputCommand(request, record, ext); rc != OPOS_SUCCESS) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    if (m_io->WaitForReply(waitMs) != 0) {
        m_io->PrepareReply(0, 1);
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    }
    CStringEx counted, header, other;
    m_io->GetReplies(counted, header, other);
    if (reply) *reply = std::move(header);
    return OPOS_SUCCESS;
}

// The string of a command, converted as the application's BinaryConversion says.
LONG CPtrCommonCtl::ConvertDirectIoText(BSTR* text, CStringEx& out) const
{
    return CPtrMisc::ConvertBstrToData(Property(PIDX_BinaryConversion), text ? *text : nullptr, out);
}

// ---- the commands

LONG CPtrCommonCtl::SendDirectData(LONG*, BSTR* text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    LONG port = 0;
    if (m_io->GetPortProperty(7, &port) != 0 || port == 0) return NotSupported(ext);
    CStringEx bytes;
    if (ConvertDirectIoText(text, bytes) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    if (bytes.empty()) return 0;
    if (m_state->IsRecovering() || !m_state->IsInitialized())
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    m_io->MarkDirectIO();
    // The application's bytes go to the printer as they are, and only to it.
    const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-2, 0x10000000, 4112), ext);
    if (rc != 0) m_io->ClearDirectIO();
    return rc;
}

LONG CPtrCommonCtl::PrintNvBitImage(LONG* data, BSTR* text, LONG* ext)
{
    const LONG i = NvStation();
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!(Property(stid::Bitmap, i) & kNvBitImages)) return NotSupported(ext);
    const LONG number = data ? *data : 0;
    if (number < 1 || number > 255) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    return PrintNvImage(i, m_rcmd->GetCommand(cmd::PrintNvBitImage, i, number, NvPrintMode(i)), text, ext);
}

LONG CPtrCommonCtl::PrintNvGraphicsByKey(LONG* data, BSTR* text, LONG* ext)
{
    const LONG i = NvStation();
    if (!(Property(stid::Bitmap, i) & kNvGraphicsByKey)) return NotSupported(ext);
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG key = data ? *data : 0;
    const auto printable = [](LONG b) { return b >= 32 && b <= 126; };
    if ((key & ~0xFF00FF) != 0 || !printable((key >> 16) & 0xFF) || !printable(key & 0xFF))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    return PrintNvImage(i, m_rcmd->GetCommand(cmd::PrintNvGraphics, i, key, NvPrintMode(i)), text, ext);
}

LONG CPtrCommonCtl::PrintNvImage(LONG i, const CStringEx& image, BSTR* text, LONG* ext)
{
    CStringEx alignmentText;
    if (ConvertDirectIoText(text, alignmentText) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    const LONG v = alignmentValue(std::string(alignmentText.begin(), alignmentText.end()));
    // Centre and right justify the image alone; a margin is taken back after it.
    const bool justified = v == kCentre || v == kRight;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(cmd::SelectSettingStation, i, -2));
    bytes.Append(m_rcmd->GetCommand(cmd::Justification, i, justified ? v : kLeft));
    bytes.Append(m_rcmd->GetCommand(cmd::LeftMargin, i, v > 0 || v < kRight ? v : 0));
    bytes.Append(image);
    if (justified)
        bytes.Append(m_rcmd->GetCommand(cmd::Justification, i, kLeft));
    else if (v > 0 || v < kRight)
        bytes.Append(m_rcmd->GetCommand(cmd::LeftMargin, i, 0));
    const PTR_DATA_INFO info = OutputRecord(i, 6, 800);
    if (const LONG rc = ReadyCheck(i, ext); rc != 0) return rc;
    RefreshSharedSettings();
    if (const LONG rc = m_io->OutputCommand(bytes, info, ext); rc != 0) return rc;
    if (JournalSharing() && i == 0) m_io->StoreJournal(bytes, info, PTR_STATS_INFO{});
    return 0;
}

// The print mode of a stored image: the high-quality mode when the printer is set to it, else
// the station's letter quality.
LONG CPtrCommonCtl::NvPrintMode(LONG i) const
{
    return Property(pid::FineBitmap) == 1 ? 1 : Property(stid::LetterQuality, i);
}

LONG CPtrCommonCtl::ResetMaintenanceCounter(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG counter = data ? *data : 0;
    if (counter < 10 || counter > 70) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::MaintenanceCounters) == 0) return NotSupported(ext);
    return SendWithRequest(m_rcmd->GetCommand(cmd::MaintenanceCounterReset, kDeviceCommands, counter),
                           OutputRecord(-2, 8, 800), -2, ext);
}

LONG CPtrCommonCtl::ReadMaintenanceCounter(LONG* data, BSTR* text, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG counter = data ? *data : 0;
    if (counter < 10 || counter > 198) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::MaintenanceCounters) == 0) return NotSupported(ext);
    if (const LONG rc = ReadyCheck(-2, ext); rc != 0) return rc;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(cmd::MaintenanceCounterRequest, kDeviceCommands, counter));
    m_io->PrepareReply(kReplyCounter, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-2, 8, 848), ext); rc != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    if (m_io->WaitForReply(kReplyWaitMs) != 0) {
        m_io->PrepareReply(0, 1);
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    }
    CStringEx counted, header, other;
    m_io->GetReplies(counted, header, other);
    if (text) {
        std::u16string value;
        for (size_t i = 1; i < counted.size() && counted[i] != 0; ++i) value.push_back(counted[i]);
        SysFreeString(*text);
        *text = SysAllocString(value.c_str());
    }
    return 0;
}

LONG CPtrCommonCtl::SelectInternationalSet(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG set = data ? *data : 0;
    if (!m_property || m_property->IsInternationalSetAvailable(set) == 0)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = SendWithRequest(m_rcmd->GetCommand(cmd::InternationalSet, kDeviceCommands, set),
                                        OutputRecord(-2, 8, 800), -2, ext);
        rc != 0)
        return rc;
    SetProperty(pid::InternationalSet, set);
    return 0;
}

LONG CPtrCommonCtl::WaitOutputComplete(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG limit = data ? *data : 0;
    if (limit <= 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (Property(pid::CompletionRequest) == 0) return NotSupported(ext);
    if (const LONG rc = ReadyCheck(-2, ext); rc != 0) return rc;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(cmd::ProcessIdResponse, kDeviceCommands));
    m_io->PrepareReply(kReplyCompletion, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-2, 8, 784), ext); rc != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    if (m_io->WaitForReply(static_cast<DWORD>(std::max(limit, kShortestCompletionWaitMs))) != 0) {
        m_io->PrepareReply(0, 1);
        return fail(ext, OPOS_E_TIMEOUT, 0);
    }
    return 0;
}

LONG CPtrCommonCtl::EnablePanelButtons(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    return SendWithRequest(m_rcmd->GetCommand(cmd::PanelButtons, kDeviceCommands, data ? *data : 0),
                           OutputRecord(-2, 8, 800), -2, ext);
}

// The port may pulse the drawer itself (port property 8 answering 1); 0 means the service sends
// the pulse, and any other answer is the port's failure, reported as such.
LONG CPtrCommonCtl::OpenDrawer(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!IsAutoPowerPort()) return NotSupported(ext);
    LONG pulse = data ? *data : 0;
    if (pulse < 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    pulse = std::min(pulse, kLongestPulseMs);
    if (const LONG rc = ReadyCheck(-2, ext); rc != 0) return rc;
    const LONG port = m_io->SetPortProperty(kPortDrawerPulse, pulse);
    if (port == kPortPulsed) return 0;
    if (port != 0) return fail(ext, OPOS_E_FAILURE, 0);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(cmd::DrawerKick, kDeviceCommands, 1, pulse, pulse));
    return m_io->OutputCommand(bytes, OutputRecord(-2, 8, 800), ext);
}

LONG CPtrCommonCtl::BuildBuzzerCommand(LONG pattern, LONG, CStringEx& out, LONG* ext)
{
    LONG count = 0, interval = 0;
    if (!CPtrMisc::ParseBuzzerText(std::string(out.begin(), out.end()), count, interval))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    out = m_rcmd->GetCommand(cmd::Buzzer, 0, pattern, count, interval / 100 * 100);
    return 0;
}

LONG CPtrCommonCtl::SoundBuzzer(LONG* data, BSTR* text, LONG* ext)
{
    if (Property(pid::Buzzer) == 0) return NotSupported(ext);
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    const LONG pattern = data ? *data : 0;
    if (!((pattern >= 1 && pattern <= 5) || pattern == 100 || pattern == 101))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    CStringEx buzzer;
    if (ConvertDirectIoText(text, buzzer) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    LONG count = 0, interval = 0;
    CPtrMisc::ParseBuzzerText(std::string(buzzer.begin(), buzzer.end()), count, interval);
    if (const LONG rc = BuildBuzzerCommand(pattern, count, buzzer, ext); rc != 0) return rc;
    // The pattern's sound time for each repetition, and a tenth of it or a second more.
    const long long sounding = static_cast<long long>(m_property->GetSoundPatternLength(pattern)) * count;
    const DWORD wait = static_cast<DWORD>(
        std::min<long long>(sounding + std::max<long long>(sounding / 10, 1000), 0x7FFFFFFF));
    if (Property(pid::AsyncMode)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kDeviceCommands);
    bytes.Append(buzzer);
    m_io->PrepareReply(kReplyBuzzer, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-1, 520, 784), ext); rc != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    // The printer answers 37 54 30 once the pattern has sounded.
    const DWORD start = GetTickCount();
    bool answered = false;
    while (!answered && GetTickCount() - start < wait) {
        if (m_state->IsState(4, 0) == 1) {
            m_io->PrepareReply(0, 1);
            return fail(ext, OPOS_E_NOHARDWARE, 0);
        }
        CStringEx counted, header, other;
        m_io->GetReplies(counted, header, other);
        for (size_t i = 0; i + 2 < header.size(); ++i)
            if (header[i] == 0x37 && header[i + 1] == 0x54 && header[i + 2] == 0x30) answered = true;
        if (!answered) PauseUnlessStopped(100);
    }
    m_io->PrepareReply(0, 1);
    return answered ? 0 : fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
}

}   // namespace posprinter
