#include "posprinter/models/shared/C472SettingSteps.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kPaperWidthSetting = 0x1;
// PrepareReply's kind for information replies ('_' ... NUL).
constexpr LONG kInformationReply = 2;
constexpr size_t kSettingReplySize = 3;

constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};

LONG settingRequest(DeviceSetup& setup, LONG command, CStringEx& reply, LONG* ext,
                    SettingReplyLength length = SettingReplyLength::Exact)
{
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(command));
    const LONG r = setup.Query(request, kRequestRecord, kInformationReply, Exclusive::No,
                               DeviceSetup::Buffer::Counted, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    const bool fits = length == SettingReplyLength::Exact ? reply.size() == kSettingReplySize
                                                          : reply.size() >= kSettingReplySize;
    if (!fits) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

}   // namespace

LONG C472ReadSettingSwitch(DeviceSetup& setup, LONG* on, LONG* ext)
{
    *on = 0;
    *ext = 0;
    if (setup.Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = settingRequest(setup, cmd::MemorySwitchRequest, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *on = reply[1] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG C472QueryPaperSetting(DeviceSetup& setup, CStringEx& reply, LONG* ext, SettingReplyLength length)
{
    *ext = 0;
    return settingRequest(setup, cmd::UserSettingRequest, reply, ext, length);
}

LONG C472ReadPaperWidth(DeviceSetup& setup, CPtrBaseProperty* property, CPtrIO* io, LONG* width, LONG* ext)
{
    *width = -1;
    *ext = 0;
    if (!(setup.Property(stid::Paper, 0) & kPaperWidthSetting)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = C472QueryPaperSetting(setup, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *width = reply[1] == '1' ? 1 : 0;
    // A paper record the receipt refuses leaves the table's paper.
    auto* store = dynamic_cast<CPtrCommonProperty*>(property);
    if (store && store->SetStationNumber(stid::LineWidthMax, *width, 0) != OPOS_SUCCESS)
        plat::tracef("C472 paper width: paper record %ld refused by the receipt station; it keeps its paper",
                     static_cast<long>(*width));
    else if (!store)
        setup.SetProperty(stid::LineWidthMax, *width, 0);
    if (io) {
        const char16_t value = static_cast<char16_t>(reply[1]);
        io->IOCtl(CSoPort::IoSetText, kC472PaperWidthKey, sizeof kC472PaperWidthKey,
                  const_cast<char16_t*>(&value), sizeof value, nullptr);
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinter
