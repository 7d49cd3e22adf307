/*
 * Asks the printer for settings during set-up, sends the families' set-up string and exchanges
 * small entries with the value store through the port's IOCtl. The set-up functions work on a
 * DeviceSetup and check the parts they need before anything goes out. ReadSlipUserSetting passes
 * its result on in three ways: the caller's value, the receipt's property and the store. The
 * printer ID functions are a pair over one entry, where the writer cuts at the NUL and the reader
 * checks the length.
 */
#include "posprinter/models/slip/common/SlipPreparation.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

using plat::opos::OPOS_E_FAILURE;
using plat::opos::OPOS_E_ILLEGAL;
using plat::opos::OPOS_SUCCESS;

namespace {

constexpr PTR_DATA_INFO kUserSettingRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
// Customize value 3 sits at the reply's fifth byte, after "7'3" and the 0x1F separator.
constexpr size_t kCustomValue3Byte = 4;
constexpr LONG kInfoBackHead = 6000, kCmdExtendedStatusEnable = 10004;
// The printer ID 33 text begins at the reply's third byte.
constexpr size_t kPrinterId33Text = 2;

}   // namespace

LONG ReadSlipUserSetting(const DeviceSetupParts& parts, LONG* value, LONG* ext)
{
    *value = -1;
    *ext = 0;
    const DeviceSetup setup(parts);
    if (!(setup.Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    if (!parts.io) return OPOS_E_ILLEGAL;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::UserSettingRequest, 0, -1));
    CStringEx reply;
    // The query runs on a copy, so the const setup still serves the property write below.
    DeviceSetup asking = setup;
    const LONG r = asking.Query(request, kUserSettingRecord, CPtrIO::KindHeader, Exclusive::Yes,
                                DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // Index 4 needs five bytes: 7 ' 3 0x1F 2 passes and gives '2', while a reply of four bytes
    // stops here with *value still -1.
    if (reply.size() <= kCustomValue3Byte) return OPOS_E_ILLEGAL;
    const BYTE byte = static_cast<BYTE>(reply[kCustomValue3Byte]);
    *value = byte == '2' ? 1 : 0;
    setup.SetProperty(stid::LineWidthMax, *value, 0);
    // Kept for the printer's other service objects; the read itself has succeeded either way.
    DWORD kept = byte, returned = 0;
    parts.io->IOCtl(CSoPort::IoSetNumber, kCustomValue3Name, sizeof kCustomValue3Name, &kept, sizeof kept, &returned);
    return OPOS_SUCCESS;
}

LONG ReadNarrowPaperByWidth(CPtrBaseInfo* info, const char* narrowText)
{
    constexpr LONG kInfoPrintWidth = 15;
    LONG ext = 0;
    std::string text;
    // The order counts: the extended read comes before the text, and a failure of either skips the
    // comparison.
    if (!info || info->ReadExtendedInfo(&ext) != OPOS_SUCCESS ||
        info->GetInfoString(kInfoPrintWidth, text) != OPOS_SUCCESS)
        return -1;
    return plat::compareNoCase(std::string_view(text), std::string_view(narrowText)) == 0 ? 1 : 0;
}

LONG SendSlipSetupSequence(const DeviceSetup& setup, CPtrBaseInfo* info, CPtrCommonRcmd* rcmd,
                           const SlipSetupForm& form, LONG* ext)
{
    *ext = 0;
    // A null info is accepted when the form does not ask for the back head.
    if (!rcmd || (form.extendedStatusByBackHead && !info)) return OPOS_E_ILLEGAL;
    DeviceSetup::SetupSequenceForm sequence;
    sequence.justification = -1;
    if (form.extendedStatusByBackHead) {
        LONG backHead = 0;
        const LONG r = info->GetInfoNumber(kInfoBackHead, &backHead);
        if (r != OPOS_SUCCESS) return r;
        if (backHead != 0) sequence.afterMargin = rcmd->GetCommand(kCmdExtendedStatusEnable, 0);
    }
    if (form.settingStation) sequence.afterClearing = rcmd->GetCommand(cmd::GsParenHAt, 0, 1);
    sequence.slipSetting = form.slipSetting;
    DeviceSetup sending = setup;
    return sending.SendSetupSequence(sequence, ext);
}

LONG StorePrinterId33(CPtrIO* io, const CStringEx& reply)
{
    if (!io) return OPOS_E_ILLEGAL;
    // An entry kept earlier stays as it was.
    if (reply.size() <= kPrinterId33Text) return OPOS_SUCCESS;
    const auto begin = reply.begin() + kPrinterId33Text;
    // Without a NUL the text runs to the reply's end.
    std::string text(begin, std::find(begin, reply.end(), '\0'));
    DWORD returned = 0;
    return io->IOCtl(CSoPort::IoSetBytes, kPrinterId33Name, sizeof kPrinterId33Name, text.data(),
                     static_cast<DWORD>(text.size()), &returned) == 0
               ? OPOS_SUCCESS
               : OPOS_E_FAILURE;
}

bool ReadStoredPrinterId33(CPtrIO* io, std::string& text)
{
    text.clear();
    if (!io) return false;
    char record[kPrinterId33Limit] = {};
    DWORD returned = 0;
    // A count above the record would make assign read past it; exactly ten passes.
    if (io->IOCtl(CSoPort::IoGetBytes, kPrinterId33Name, sizeof kPrinterId33Name, record, sizeof record, &returned) !=
            0 ||
        returned > sizeof record)
        return false;
    // Assigned by count, since a ten-byte text leaves no room for a NUL.
    text.assign(record, returned);
    return true;
}

}   // namespace posprinter
