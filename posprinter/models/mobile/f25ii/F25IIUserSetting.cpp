/*
 * Asks the printer for its user setting and carries the answer into the receipt's properties. The
 * read hands out 0, 1 or -1, and the apply step takes that value, so the read has to come first.
 * Both do nothing but succeed where the receipt lacks bit 0x1.
 */
#include "posprinter/models/mobile/f25ii/F25IIUserSetting.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrCommandIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr PTR_DATA_INFO kUserSettingRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
// Reply bytes are counted from 1: the setting sits at byte 5.
constexpr size_t kSettingByte = 5;

}   // namespace

LONG ReadF25IIUserSetting(DeviceSetup& setup, LONG* value, LONG* ext)
{
    *value = -1;
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & 0x1)) return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::UserSettingRequest, 0, -1));
    CStringEx reply;
    const LONG r = setup.Query(request, kUserSettingRecord, CPtrIO::KindHeader, Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The length check guards the index: a four-byte reply leaves the value at -1.
    if (reply.size() >= kSettingByte) {
        const BYTE b = reply[kSettingByte - 1];
        if (b == '2') *value = 0;
        if (b == '3') *value = 1;
    }
    return OPOS_SUCCESS;
}

LONG ApplyF25IIPaperIndex(DeviceSetup& setup, LONG value, LONG* ext)
{
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & 0x1)) return OPOS_SUCCESS;
    // Without an answer the printer's setting is unknown: the receipt keeps its paper index.
    if (value == -1) return OPOS_SUCCESS;
    // A negative option counts as 0. With option -1 and a value of 1 the two differ, and the value
    // read, 1, is stored.
    const LONG wanted = std::max<LONG>(setup.Option(setupoption::PaperIndex), 0);
    if (wanted != value) setup.SetProperty(stid::LineWidthMax, value, 0);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
