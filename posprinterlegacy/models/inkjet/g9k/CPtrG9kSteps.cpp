/*
 * Talks to the printer while it is being set up: it reads settings back, writes the ones that make
 * the printer restart, waits for its return and stores the results as properties. Requests are
 * built and sent through m_setup, while the io, state, property and statistics parts are used
 * directly. The two settings that restart the printer share one path, SendRestartingExclusive,
 * which sends the bytes and then polls in WaitForPrinterRestart. Failures come back as a result
 * code with the detail in *ext.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSteps.h"

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "posprinterlegacy/output/PtrCommandIds.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <algorithm>

namespace posprinterlegacy {

namespace statid = printerkit::statid;

using namespace plat::opos;
namespace pid = printerkit::pid;
namespace stid = printerkit::stid;
namespace setupoption = printerkit::setupoption;
using Buffer = printerkit::DeviceSetup::Buffer;

namespace {

using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
constexpr LONG kUnsupportedStatistic = 0x111;
constexpr LONG kInfoCapabilities = 14, kCapabilityBothSides = 0x02, kTextsAsked = 2;
constexpr LONG kItemPowerOff = 4, kItemOnline = 5, kItemPowerUnknown = 6, kItemOffline = 7, kItemOffOffline = 8,
               kItemPrinterOffline = 9;
constexpr DWORD kRestartStepMs = 500, kSettleMsP = 5000;
constexpr DWORD kRestartMs = 15000, kRestartMsE = 30000;
// The font size answer's bytes of the receipt and the slip; it holds more than kFontAnswerMin.
constexpr size_t kFontByteReceipt = 3, kFontByteSlip = 4, kFontAnswerMin = 9;
constexpr size_t kLayoutByte = 4;
constexpr BYTE kTypeLarge = '1';

using posshared::fail;

}   // namespace

// The copy into m_parts has to come before the move into m_setup. The header declares the members
// in that order, and swapping them would copy from parts already moved away.
CPtrG9kSteps::CPtrG9kSteps(printerkit::DeviceSetupParts parts) : m_parts(parts), m_setup(std::move(parts)) {}

// A store of another class fails the cast and answers 0, which ReadFontSizeTypes reports as
// OPOS_E_ILLEGAL.
LONG CPtrG9kSteps::SetFontSizeType(LONG stationIndex, LONG type)
{
    auto* property = dynamic_cast<CPtrG9kProperty*>(m_parts.property);
    return property ? property->SetFontSizeType(stationIndex, type) : 0;
}

LONG CPtrG9kSteps::ReadFontSizeTypes(FontRule rule, LONG* ext)
{
    *ext = 0;
    CStringEx request = m_setup.Command(cmd::SelectPrinter);
    request.Append(m_setup.Command(CPtrG9kRcmd::CmdFontSizeRead));
    CStringEx reply;
    if (const LONG r = m_setup.Query(request, CPtrSetupSteps::kQueryRecord, printerkit::CPtrIO::KindHeader,
                                     printerkit::Exclusive::No, Buffer::Header, reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // Ten bytes or more must be there, which also keeps the reads of bytes 3 and 4 inside the
    // reply.
    if (reply.size() <= kFontAnswerMin) return fail(ext, OPOS_E_ILLEGAL, 0);
    const BYTE answers[2] = {static_cast<BYTE>(reply[kFontByteReceipt]), static_cast<BYTE>(reply[kFontByteSlip])};
    // Station 0 is the receipt and 1 the slip. With bytes '1' and '0', Both stores types 1 and 0,
    // while LargeOnly stores 1 for the receipt and leaves the slip's type alone. A refusal at
    // station 1 comes after station 0 has already been changed.
    for (LONG station = 0; station < 2; ++station) {
        const bool large = answers[station] == kTypeLarge;
        if (rule == FontRule::LargeOnly && !large) continue;
        if (SetFontSizeType(station, large ? 1 : 0) == 0) return fail(ext, OPOS_E_ILLEGAL, 0);
    }
    return OPOS_SUCCESS;
}

LONG CPtrG9kSteps::ReadPaperLayout(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (!(m_setup.Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    CStringEx request = m_setup.Command(cmd::SelectPrinter);
    request.Append(m_setup.Command(CPtrG9kRcmd::CmdPaperLayoutRead, 0, -1));
    CStringEx reply;
    if (const LONG r = m_setup.Query(request, CPtrSetupSteps::kQueryRecord, printerkit::CPtrIO::KindHeader,
                                     printerkit::Exclusive::No, Buffer::Header, reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // An answer too short for its layout byte (the closing NUL not counted) is no answer.
    const size_t length = !reply.empty() && reply.back() == 0 ? reply.size() - 1 : reply.size();
    // Five bytes ending in NUL count as four and are refused, because byte 4 would then be the
    // closing NUL and would fall into the default layout below.
    if (length <= kLayoutByte) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    switch (reply[kLayoutByte]) {
    case '2': *index = 3; break;
    case '4': *index = 2; break;
    case '5': *index = 0; break;
    default: *index = 1; break;
    }
    // The test for -1 is needed because -1 has every bit set, so the bit test alone would take it
    // as invariable.
    const LONG invariable = m_setup.Option(setupoption::PaperInvariable);
    if (invariable != -1 && (invariable & 0x01)) m_setup.SetProperty(stid::LineWidthMax, *index, 0);
    return OPOS_SUCCESS;
}

DWORD CPtrG9kSteps::RestartTime() const { return m_setup.IsGroup(u"Ptrs_E") ? kRestartMsE : kRestartMs; }

LONG CPtrG9kSteps::ApplyPaperLayout(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    // The counterpart of ReadPaperLayout: with bit 0 set the layout read there is stored and none
    // is written here.
    const LONG invariable = m_setup.Option(setupoption::PaperInvariable);
    if (!(m_setup.Property(stid::Paper, 0) & 0x01) || (invariable != -1 && (invariable & 0x01)))
        return OPOS_SUCCESS;
    const LONG wanted = std::max<LONG>(m_setup.Option(setupoption::PaperIndex), 0);
    // An equal layout is not written again, which spares the printer a restart.
    if (wanted == current || !m_parts.io) return OPOS_SUCCESS;
    CStringEx bytes = m_setup.Command(cmd::SelectPrinter);
    bytes.Append(m_setup.Command(CPtrG9kRcmd::CmdPaperLayoutWrite, 0, wanted));
    LONG restarted = 0;
    if (const LONG r = SendRestartingExclusive(bytes, &restarted, ext); r != OPOS_SUCCESS) return r;
    *changed = 1;
    // Stored only once the printer is back, so a failed write or wait leaves the old index in the
    // store and *changed at 0.
    m_setup.SetProperty(stid::LineWidthMax, wanted, 0);
    return OPOS_SUCCESS;
}

// Success alone does not mean that a reset took place: without a memory switch or an io part the
// result is success with *flag 0.
LONG CPtrG9kSteps::ResetPrinterAndWait(LONG* flag, LONG* ext)
{
    *flag = 0;
    *ext = 0;
    if (m_setup.Property(pid::MemorySwitch) == 0 || !m_parts.io) return OPOS_SUCCESS;
    CStringEx bytes = m_setup.Command(cmd::SelectPrinter);
    bytes.Append(m_setup.Command(cmd::MemorySwitchSet, 0, 1));
    return SendRestartingExclusive(bytes, flag, ext);
}

// m_parts.io is used without a check, so callers test it first, as both do here.
LONG CPtrG9kSteps::SendRestartingExclusive(const CStringEx& bytes, LONG* flag, LONG* ext)
{
    m_parts.io->PrepareReply(kExclusiveOn, 1);
    // The result is kept in r rather than returned at once, so that the exclusive use is switched
    // off below after a failure too.
    LONG r = m_setup.SendRestarting(bytes, CPtrSetupSteps::kRestartRecord, ext);
    if (r == OPOS_SUCCESS) {
        LONG out = 0;
        r = WaitForPrinterRestart(static_cast<LONG>(RestartTime()), &out);
        // On success out holds 1, which is no error detail, so it goes to *ext only after a failed
        // wait.
        if (r != OPOS_SUCCESS) *ext = out;
    }
    m_parts.io->PrepareReply(kExclusiveOff, 1);
    if (r == OPOS_SUCCESS) *flag = 1;
    return r;
}

// Both phases count from the same start: with 15000 ms the first lasts up to 7500 ms and the
// second takes what is left. Without the first phase a printer that has not yet gone down would
// pass as restarted. If it is never seen going, the second phase still begins, and being ready is
// then enough.
LONG CPtrG9kSteps::WaitForPrinterRestart(LONG timeout, LONG* out)
{
    LONG item = kItemOnline;
    DWORD settleMs = 0;
    if (!m_parts.groupId.empty() && !m_setup.IsGroup(u"Ptrs_E")) {
        // This case comes first, so such a printer is awaited as online even when its memory
        // switch is non-zero.
        if (m_setup.IsGroup(u"Ptrs_P") && m_setup.Property(pid::CapPowerReporting) == 0)
            settleMs = kSettleMsP;
        else if (m_setup.Property(pid::MemorySwitch) != 0)
            item = kItemPowerUnknown;
    }
    // Without a state part each look gives 0, so the wait runs to its end and fails.
    const auto look = [this](LONG i) { return m_parts.state ? m_parts.state->IsState(i, 0) : 0; };
    const std::uint64_t start = plat::clock().nowMs();
    // A negative timeout becomes 0 instead of a huge unsigned number; neither loop runs and the
    // wait fails at once.
    const std::uint64_t total = timeout < 0 ? 0 : static_cast<std::uint64_t>(timeout);
    while (plat::clock().nowMs() - start < total / 2) {
        if (look(kItemPowerOff) == 1 || look(kItemOffline) == 1 || look(kItemOffOffline) == 1) break;
        m_setup.Pause(kRestartStepMs);
    }
    while (plat::clock().nowMs() - start < total) {
        if (look(item) == 1 && look(kItemPrinterOffline) == 0) {
            // Settling is added to the timeout, so a printer found ready just before 15000 ms
            // returns at about 20000 ms.
            if (settleMs) m_setup.Pause(settleMs);
            *out = 1;
            return OPOS_SUCCESS;
        }
        m_setup.Pause(kRestartStepMs);
    }
    *out = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrG9kSteps::CapabilityByte(CPtrCommonInfo* info)
{
    std::string text;
    if (!info || info->GetInfoString(kInfoCapabilities, text) != OPOS_SUCCESS || text.empty()) return -1;
    // The cast keeps a byte of 0x80 or more positive; as a signed char, 0xFF would equal the -1
    // that means not read.
    return static_cast<BYTE>(text[0]);
}

void CPtrG9kSteps::ApplyCapabilityText(CPtrCommonInfo* info)
{
    if (const LONG byte = CapabilityByte(info); byte >= 0)
        ApplyBothSides((byte & kCapabilityBothSides) ? 1 : 0);
    else if (m_setup.Property(pid::InfoKind) == kTextsAsked)
        ApplyBothSides(0);
}

void CPtrG9kSteps::ApplyBothSides(LONG on)
{
    m_setup.SetProperty(PIDXPtr_CapSlpBothSidesPrint, on ? 1 : 0, printerkit::kIndexSlip);
    // Switching the capability on leaves the two side change statistics as they are; only
    // switching it off marks them unsupported.
    if (on || !m_parts.statistics) return;
    m_parts.statistics->SetAttribute(statid::PrintSideChangeCount, kUnsupportedStatistic);
    m_parts.statistics->SetAttribute(statid::FailedPrintSideChangeCount, kUnsupportedStatistic);
}

void CPtrG9kSteps::ApplyTypeface(LONG byte)
{
    // A byte of -1 would pass the 0x08 test, so the sign is checked first and an unread byte gives
    // an empty list.
    if (m_parts.property)
        m_parts.property->SetPropertyString(PIDXPtr_FontTypefaceList,
                                            (byte >= 0 && (byte & 0x08)) ? u"OCR-B" : u"", -1, 1);
}

LONG CPtrG9kSteps::SendOcrbSetup(LONG* ext)
{
    *ext = 0;
    CPtrSetupSteps common(m_parts);
    if (const LONG r = m_setup.Send(common.SetupSequence(), kOcrbSetupRecord, ext); r != OPOS_SUCCESS) return r;
    // A missing or failing statistics part does not fail the set-up; it only withdraws the two
    // statistics capabilities.
    if (!m_parts.statistics || m_parts.statistics->InitStatistics() != 0) {
        m_setup.SetProperty(pid::CapStatisticsReporting, 0);
        m_setup.SetProperty(pid::CapUpdateStatistics, 0);
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
