/*
 * Reads three printer settings and rewrites two of them for the claim and preparation steps. A
 * read sends a request, takes its value from fixed bytes of the reply and hands it on as a
 * property or an out-value. A write sends the wanted value, waits for the printer to come back and
 * reports it through changed. The read has to come before its write, because the write compares
 * the wanted value with the one read. A receipt without the matching property bit passes both with
 * success and nothing sent.
 */
#include "posprinter/models/wide/common/WideSettingSteps.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kCmdMemorySwitch8Request = 10006;
constexpr LONG kWidthSwitch = 0x1, kPaperTypeSetting = 0x200;

constexpr DWORD kRestartWaitMs = 10000, kRestartWaitMsE = 30000;

// The request and setting records of the output (848 asks, 784 writes).
constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kSettingRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};

// The reply bytes the values stand at.
constexpr size_t kPaperWidthByte = 4;
constexpr size_t kPaperTypeBytes = 6;
constexpr size_t kWidthModeByte = 5;

// needed is the index of the last byte the caller will look at, so a reply of exactly that size is
// one byte short: with needed 4, 4 bytes fail and 5 pass. Callers index the reply without a test
// of their own because of this check.
LONG request(DeviceSetup& setup, LONG command, size_t needed, CStringEx& reply, LONG* ext)
{
    CStringEx bytes = setup.Command(cmd::SelectPrinter);
    bytes.Append(setup.Command(command));
    const LONG r = setup.Query(bytes, kRequestRecord, CPtrIO::KindHeader, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    if (reply.size() <= needed) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG write(DeviceSetup& setup, CPtrIO& io, LONG command, LONG value, SetupRoad road, LONG* changed, LONG* ext)
{
    CStringEx bytes = setup.Command(cmd::SelectPrinter);
    bytes.Append(setup.Command(command, 0, value));
    io.PrepareReply(kExclusiveOn, 1);
    LONG r = setup.SendRestarting(bytes, kSettingRecord, ext);
    if (r == OPOS_SUCCESS)
        r = setup.WaitForPrinterReady(setup.IsGroup(u"Ptrs_E") ? kRestartWaitMsE : kRestartWaitMs, road, nullptr, ext);
    // Runs after a failed send or wait as well, so the result is tested one line later and an
    // error does not leave the port held.
    io.PrepareReply(kExclusiveOff, 1);
    if (r != OPOS_SUCCESS) return r;
    *changed = 1;
    return OPOS_SUCCESS;
}

}   // namespace

LONG WideReadPaperWidth(DeviceSetup& setup, WideWidthRule rule, LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & kWidthSwitch)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = request(setup, cmd::UserSettingRequest, kPaperWidthByte, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    const BYTE value = reply[kPaperWidthByte];
    if (rule == WideWidthRule::TwoPapers) {
        *index = value == '2' ? 1 : 0;
        setup.SetProperty(stid::LineWidthMax, *index, 0);
        return OPOS_SUCCESS;
    }
    *index = value == '2' ? 2 : value == '3' ? 1 : 0;
    // -1 is tested apart because all its bits are set: -1 & 0x1 gives 1, and the value would
    // otherwise count as bit 0x1 chosen.
    const LONG invariable = setup.Option(setupoption::PaperInvariable);
    if (invariable != -1 && (invariable & 0x1)) setup.SetProperty(stid::LineWidthMax, *index, 0);
    return OPOS_SUCCESS;
}

LONG WideWritePaperWidth(DeviceSetup& setup, CPtrIO& io, LONG index, SetupRoad road, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    const LONG invariable = setup.Option(setupoption::PaperInvariable);
    if (!(setup.Property(stid::Paper, 0) & kWidthSwitch) || (invariable != -1 && (invariable & 0x1)))
        return OPOS_SUCCESS;
    LONG wanted = setup.Option(setupoption::PaperIndex);
    if (wanted == -1) wanted = 0;
    // Stopping here on equal values is what spares the printer a restart at each claim. An index
    // of -1 does not get this far: it comes from a receipt without the width switch, which has
    // already returned.
    if (wanted == index) return OPOS_SUCCESS;
    return write(setup, io, cmd::MemorySwitchSet, wanted, road, changed, ext);
}

LONG WideReadPaperType(DeviceSetup& setup, LONG* type, LONG* ext)
{
    *type = -1;
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & kPaperTypeSetting)) return OPOS_SUCCESS;
    CStringEx reply;
    CStringEx bytes = setup.Command(cmd::SelectPrinter);
    bytes.Append(setup.Command(cmd::CustomValueRequest));
    const LONG r = setup.Query(bytes, kRequestRecord, CPtrIO::KindHeader, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The three digits stand at bytes 6 to 8, so 9 bytes are needed; "513" there gives type 2. A
    // shorter reply is no error here, unlike in the width read: it leaves digits empty and gives
    // type 0.
    const std::string digits = reply.size() >= kPaperTypeBytes + 3
        ? std::string(reply.begin() + kPaperTypeBytes, reply.begin() + kPaperTypeBytes + 3)
        : std::string();
    *type = digits == "769" ? 3 : digits == "513" ? 2 : digits == "257" ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG WideWritePaperType(DeviceSetup& setup, CPtrIO& io, LONG* type, SetupRoad road, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & kPaperTypeSetting)) return OPOS_SUCCESS;
    const LONG option = setup.Option(setupoption::PaperType);
    LONG wanted = *type;
    // Just these three option values are compared with the printer's type. With another value
    // wanted stays the type read, and the write below goes out although nothing differs.
    if (option == -1 || option == 0 || option == 1) {
        wanted = option == 1 ? 1 : 0;
        if (wanted == *type) return OPOS_SUCCESS;
    }
    *type = wanted;
    return write(setup, io, cmd::CustomValueSet, wanted, road, changed, ext);
}

LONG WideReadBarcodeWidthMode(DeviceSetup& setup, LONG* ext)
{
    *ext = 0;
    if (setup.Property(stid::CapBarCode, 0) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = request(setup, kCmdMemorySwitch8Request, kWidthModeByte, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    setup.SetProperty(wideid::BarcodeWidthMode, reply[kWidthModeByte] == '1' ? 1 : 0);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
