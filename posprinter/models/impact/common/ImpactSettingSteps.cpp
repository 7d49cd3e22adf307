/*
 * Asks the printer for each stored setting first and sends a write only when the answer calls for
 * one, so a printer already in agreement is not restarted. The read steps hand their value out
 * through a pointer, and the sequence passes it to the write step or uses it to decide whether to
 * call that step. Writes hold exclusive port use while SendRestarting sends them and
 * WaitForPrinterReady waits for the printer to return. The two Check functions chain the steps,
 * stop at the first result other than OPOS_SUCCESS, and use the model and road given at
 * construction to choose which steps run.
 */
#include "posprinter/models/impact/common/ImpactSettingSteps.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string>

namespace posprinter {

using namespace plat::opos;
using printerkit::DeviceSetup;
using printerkit::Exclusive;
using printerkit::SetupRoad;

namespace {

// The family builder's own ids and its user-memory record.
using Rcmd = CPtrN613Rcmd;

constexpr LONG kIdFont = 7;
// ORed into the record byte, so both bits end up set whatever the printer held before.
constexpr BYTE kPowerOnBits = 0x42;

constexpr LONG kOptionPaperIndex = 5;

constexpr LONG kKindText = 2;

// The output records of the steps (station, mode).
constexpr PTR_DATA_INFO record(LONG station, LONG mode) { return {station, -2, 1, 520, -1, 0, mode, 0}; }

constexpr DWORD kRestartWaitE = 30000, kRestartWait = 10000;
constexpr DWORD kGoneWaitMs = 5000, kPollMs = 500, kPowerSettleMs = 3000;

// Cuts the reply at its first NUL, or takes all of it when there is none, and drops trailing
// spaces so that exact comparison works. The leading header byte stays, which is why the font
// names compared below begin with '_'.
std::string textOf(const CStringEx& reply)
{
    std::string text(reply.begin(), std::find(reply.begin(), reply.end(), BYTE{0}));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}   // namespace

DWORD ImpactSettingSteps::RestartWaitMs() const
{
    return m_setup.IsGroup(u"Ptrs_E") ? kRestartWaitE : kRestartWait;
}

LONG ImpactSettingSteps::CheckMemorySwitch(LONG* enabled, LONG* ext)
{
    *enabled = 0;
    *ext = 0;
    // Without this property the result is success with enabled 0. The sequences then call
    // WriteMemorySwitch, which tests the same property and sends nothing.
    if (m_setup.Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx request = m_setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(m_setup.Command(cmd::MemorySwitchRequest));
    CStringEx reply;
    const LONG r = m_setup.Query(request, record(-1, 848), kKindText, Exclusive::No, DeviceSetup::Buffer::Counted,
                                 reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // Byte 1 is the one read: the header, it and the NUL.
    if (reply.size() < 3) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    *enabled = reply[1] == '0' ? 0 : 1;
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::WriteMemorySwitch(LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    if (m_setup.Property(pid::MemorySwitch) == 0 || !m_parts.io) return OPOS_SUCCESS;
    printerkit::CPtrIO& io = *m_parts.io;
    CStringEx request = m_setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(m_setup.Command(Rcmd::kUserSettingBegin));
    request.Append(
        m_setup.Command(Rcmd::kNvUserMemoryRequest, 0, Rcmd::kRecordArea, Rcmd::kRecordKey1, Rcmd::kRecordKey2));
    // Exclusive use starts before the read here, not just before the write: the byte stored is
    // computed from the byte read, so another user of the port must not change the record in
    // between.
    io.PrepareReply(kExclusiveOn, 0);
    CStringEx reply;
    LONG r = m_setup.Query(request, record(-2, 848), kKindText, Exclusive::No, DeviceSetup::Buffer::Counted, reply,
                           ext);
    // The header, the record byte and the NUL.
    if (r == OPOS_SUCCESS && reply.size() < 3) {
        *ext = OPOS_EX_NO_REPLY;
        r = OPOS_E_ILLEGAL;
    }
    // The early return has to release the port itself, since the release further down is not
    // reached.
    if (r != OPOS_SUCCESS) {
        io.PrepareReply(kExclusiveOff, 0);
        return r;
    }
    // The OR keeps the record's other bits: a byte of 0x01 is stored as 0x43, and 0x00 as 0x42.
    // The cast keeps the command argument within one byte.
    const LONG value = static_cast<BYTE>(reply[1] | kPowerOnBits);
    CStringEx store = m_parts.rcmd ? m_parts.rcmd->GetCommand(Rcmd::kNvUserMemoryStore, 0, Rcmd::kRecordArea,
                                                              Rcmd::kRecordKey1, Rcmd::kRecordKey2, value)
                                   : CStringEx();
    store.Append(m_setup.Command(Rcmd::kUserSettingEnd));
    r = m_setup.SendRestarting(store, record(-2, 784), ext);
    // The wait runs only after a successful send, but the release below runs in either case, so a
    // failed restart does not leave the port held.
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(report, ext);
    io.PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG ImpactSettingSteps::ReadPaperWidth(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    // With bit 0 clear the index stays -1, and WritePaperWidth, which tests the same bit, does
    // nothing either.
    if (!(m_setup.Property(stid::Paper, 0) & 0x1)) return OPOS_SUCCESS;
    CStringEx request = m_setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(m_setup.Command(cmd::UserSettingRequest));
    CStringEx reply;
    const LONG r = m_setup.Query(request, record(-1, 80), printerkit::CPtrIO::KindHeader, Exclusive::No,
                                 DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // Byte 4 holds the value, before the NUL.
    if (reply.size() < 6) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // The printer's digits are not the index and run the other way. A reply of '7', 0x27, '0',
    // '3', '5', NUL has '5' in byte 4 and gives index 0.
    switch (reply[4]) {
    case '5': *index = 0; break;
    case '4': *index = 1; break;
    case '2': *index = 2; break;
    default: break;   // unknown: left -1, and nothing is written for it
    }
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::WritePaperWidth(LONG index, LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    if (!(m_setup.Property(stid::Paper, 0) & 0x1) || !m_parts.io) return OPOS_SUCCESS;
    // Option and index use the same numbering, so they compare directly: option 1 against a
    // printer that answered '5' (index 0) leads to a write.
    const LONG wanted = std::max<LONG>(m_setup.Option(kOptionPaperIndex), 0);
    // An index the printer did not answer is not rewritten: it would differ at every claim.
    if (index < 0 || index > 2 || wanted == index) return OPOS_SUCCESS;
    CStringEx b = m_setup.Command(cmd::SelectPrinter, 0, 0);
    b.Append(m_setup.Command(cmd::MemorySwitchSet, 0, wanted));
    // The select command takes three bytes (1B 3D 01), so a longer buffer shows that a set command
    // was really appended. Without one there is nothing to send, and waiting for a restart would
    // be pointless.
    if (b.size() <= 3) return OPOS_SUCCESS;
    m_parts.io->PrepareReply(kExclusiveOn, 0);
    LONG r = m_setup.SendRestarting(b, record(-1, 16), ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(report, ext);
    m_parts.io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    // Reached only once the printer is back, so a failed write or wait leaves the property at its
    // former value.
    m_setup.SetProperty(stid::LineWidthMax, wanted, 0);
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::ApplyGbModeSetting(LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    if (m_setup.Property(pid::CapCharacterSet) != 11 || !m_parts.io) return OPOS_SUCCESS;
    CStringEx request = m_setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(m_parts.rcmd ? m_parts.rcmd->GetCommand(cmd::PrinterIdRequest, 0, kIdFont) : CStringEx());
    CStringEx reply;
    LONG r = m_setup.Query(request, record(-1, 848), kKindText, Exclusive::No, DeviceSetup::Buffer::Counted, reply,
                           ext);
    if (r != OPOS_SUCCESS) return r;
    const std::string font = textOf(reply);
    const LONG option = m_setup.Option(kOptionGbMode);
    BYTE position = 0;
    // Each branch pairs a font with the options that call for a change. GB2312 with option 1 gives
    // '0', while GB2312 with option 2, or any other font name, sends nothing.
    if (font == "_CHINA GB2312" && (option == 1 || option == -1))
        position = '0';
    else if (font == "_CHINA GB18030" && option == 2)
        position = '1';
    else
        return OPOS_SUCCESS;
    CStringEx b = m_setup.Command(cmd::SelectPrinter, 0, 0);
    // Opens the user setting mode, without which the printer does not accept the switch command
    // that follows.
    b.insert(b.end(), {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    // The length 0x0A 0x00 counts the ten bytes after it: function, switch number and eight
    // digits. A '2' leaves its bit unchanged, so position '0' sends 22222022 and touches one bit
    // only.
    b.insert(b.end(), {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x02, '2', '2', '2', '2', '2', position, '2', '2'});
    // Leaving the mode resets the printer, hence the wait for its return after sending.
    b.insert(b.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
    m_parts.io->PrepareReply(kExclusiveOn, 0);
    r = m_setup.SendRestarting(b, record(-1, 784), ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(report, ext);
    m_parts.io->PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG ImpactSettingSteps::ReadMultiByteSetting(LONG* direction, LONG* ext)
{
    *direction = -1;
    *ext = 0;
    CStringEx request = m_setup.Command(cmd::SelectPrinter, 0, 0);
    request.Append(m_setup.Command(Rcmd::kMemorySwitch8Request));
    CStringEx reply;
    const LONG r = m_setup.Query(request, record(-2, 80), printerkit::CPtrIO::KindHeader, Exclusive::No,
                                 DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // Eleven bytes are the header, '!', eight switch digits and the NUL. In "7!22222212" byte 8 is
    // the seventh digit, '1', which gives direction 1.
    if (reply.size() != 11 || reply[1] != '!') {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // Leaves direction at -1 and the property untouched; ext stays 0, unlike for a malformed
    // reply.
    if (reply[8] != '0' && reply[8] != '1') return OPOS_E_FAILURE;
    *direction = reply[8] == '1' ? 1 : 0;
    m_setup.SetProperty(impactid::PaperKind, *direction, 0);
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    // Tested before the direction, so with writing switched off even an unknown direction is a
    // success.
    if (m_setup.Option(kOptionDontSetMultiCharPrint) == 1) return OPOS_SUCCESS;
    if (direction != 0 && direction != 1) return OPOS_E_FAILURE;
    const LONG wanted = m_setup.Option(kOptionMultiCharPrintSetting) == 1 ? 1 : 0;
    if (wanted == direction || !m_parts.io) return OPOS_SUCCESS;
    m_setup.SetProperty(impactid::PaperKind, wanted, 0);
    CStringEx b = m_setup.Command(cmd::SelectPrinter, 0, 0);
    b.Append(m_setup.Command(Rcmd::kMemorySwitch8Set, 0, wanted));
    m_parts.io->PrepareReply(kExclusiveOn, 0);
    LONG r = m_setup.SendRestarting(b, record(-2, 80), ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(report, ext);
    m_parts.io->PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG ImpactSettingSteps::WaitForPrinterReady(LONG* report, LONG* ext)
{
    *report = 0;
    if (m_model != Model::MarkPaper) return m_setup.WaitForPrinterReady(RestartWaitMs(), m_road, report, ext);
    // The black-mark models: as the common wait, with item 6 also ending it.
    *ext = 0;
    const DWORD timeoutMs = RestartWaitMs();
    // Item 6 ends the wait in any case, so setting item to 6 means that item 5 alone no longer
    // does. That applies only in a named group other than Ptrs_E; Ptrs_P without power reporting
    // keeps item 5 and adds the settling pause instead.
    LONG item = 5;
    DWORD settle = 0;
    if (!m_parts.groupId.empty() && !m_setup.IsGroup(u"Ptrs_E")) {
        if (m_setup.IsGroup(u"Ptrs_P") && m_setup.Property(printerkit::pid::CapPowerReporting) == 0)
            settle = kPowerSettleMs;
        else if (m_setup.Property(pid::MemorySwitch) != 0)
            item = 6;
    }
    // Without a state part no item ever holds, and the wait runs to its time-out.
    const auto is = [&](LONG i) { return m_parts.state && m_parts.state->IsState(i, 0) == 1; };
    const std::uint64_t start = plat::clock().nowMs();
    const auto elapsed = [&] { return plat::clock().nowMs() - start; };
    // First waits for a sign that the printer has gone, because a state left from before the
    // restart could otherwise pass for its return. The limit is 5000 ms for both time-outs: half
    // of 10000, and the cap for 30000. Missing the sign is no error.
    const std::uint64_t firstPhase = std::min<std::uint64_t>(timeoutMs / 2, kGoneWaitMs);
    while (!(is(4) || is(7) || is(8)) && elapsed() < firstPhase) m_setup.Pause(kPollMs);
    for (;;) {
        // Measured from the same start as the first phase, so a 10000 ms time-out leaves at least
        // 5000 ms here. The deadline is tested before the state.
        if (elapsed() >= timeoutMs) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (is(item) || is(6)) break;
        m_setup.Pause(kPollMs);
    }
    // Comes on top of the time-out, so the call can last longer than RestartWaitMs.
    if (settle) m_setup.Pause(settle);
    *report = 1;
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::CheckPrinterSettings(LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    bool changed = false;
    // Reused by the write steps; each sets it to 0 on entry, so a 1 from an earlier step is not
    // counted again.
    LONG step = 0;
    if (m_road == SetupRoad::Claim) {
        LONG enabled = 0;
        LONG r = CheckMemorySwitch(&enabled, ext);
        if (r != OPOS_SUCCESS) return r;
        if (!enabled) {
            r = WriteMemorySwitch(&step, ext);
            if (r != OPOS_SUCCESS) return r;
            changed = changed || step == 1;
        }
    }
    LONG index = -1;
    LONG r = ReadPaperWidth(&index, ext);
    if (r != OPOS_SUCCESS) return r;
    // Returns only when a restarted printer is back, so the next query does not meet one still
    // starting.
    r = WritePaperWidth(index, &step, ext);
    if (r != OPOS_SUCCESS) return r;
    changed = changed || step == 1;
    if (m_model != Model::Single) {
        r = ApplyGbModeSetting(&step, ext);
        if (r != OPOS_SUCCESS) return r;
        changed = changed || step != 0;
    }
    if (m_model == Model::MarkPaper) {
        LONG direction = -1;
        r = ReadMultiByteSetting(&direction, ext);
        if (r != OPOS_SUCCESS) return r;
        r = WriteMultiByteSetting(direction, &step, ext);
        if (r != OPOS_SUCCESS) return r;
        changed = changed || step != 0;
    }
    *report = changed ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG ImpactSettingSteps::CheckSecondGenerationSettings(LONG* report, LONG* ext)
{
    *report = 0;
    *ext = 0;
    LONG restarted = 0;
    if (m_road == SetupRoad::Claim) {
        LONG enabled = 0;
        LONG r = CheckMemorySwitch(&enabled, ext);
        if (r != OPOS_SUCCESS) return r;
        if (!enabled) {
            r = WriteMemorySwitch(&restarted, ext);
            if (r != OPOS_SUCCESS) return r;
        }
    }
    LONG index = -1;
    LONG r = ReadPaperWidth(&index, ext);
    if (r != OPOS_SUCCESS) return r;
    // An unknown width (-1) leaves the property as it was.
    if (index >= 0) m_setup.SetProperty(stid::LineWidthMax, index, 0);
    if (m_model == Model::MarkPaper) {
        LONG direction = -1;
        // The direction itself is not used here; the call is made for the PaperKind property it
        // sets.
        r = ReadMultiByteSetting(&direction, ext);
        if (r != OPOS_SUCCESS) return r;
    }
    *report = restarted;
    return OPOS_SUCCESS;
}

}   // namespace posprinter
