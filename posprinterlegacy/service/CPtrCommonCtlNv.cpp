// The common control's graphics memory queries and NV images: the free NV and download memory,
// the printer's NV key list, the claim's NV synchronisation, the re-sending and deleting of the
// NV images, and SetBitmap's NV definition.
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "posprinterlegacy/output/CPtrPreparedImages.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <cstdlib>
#include <string>

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

// Asks the printer for free graphics memory and stored NV keys, and changes the NV images it
// holds. Requests are built through m_rcmd or the setup steps and sent through m_io or a
// DeviceSetup, so both parts are tested before sending. m_nvInfo is the list of known images:
// StoreNvBitmap compares the printer's keys with it, and DownloadNvBitmaps sends its images again.
// SyncNvImages hands the reading, rewriting and adding to SyncNvImageList as callbacks that lead
// back into this object.
constexpr printerkit::SetupImageIds kImageIds = {cmd::SelectPrinter, cmd::NvGraphicsKeyListRequest,
                                                 cmd::DeleteNvGraphics, statid::NVRAMWriteCount};
// The capacity queries, the NV delete, SetBitmap's definition and the re-sent NV images.
constexpr printerkit::PTR_DATA_INFO kCapacityRecord{-1, -2, 1, 8, -1, 0, 848, 0};
constexpr printerkit::PTR_DATA_INFO kDeleteRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr printerkit::PTR_DATA_INFO kDefineRecord{-2, -2, 1, 6, -1, 0, 801, 0};
constexpr printerkit::PTR_DATA_INFO kResendRecord{-2, -2, 1, 14, -1, 0, 801, 0};

// True when the whole mask is set, not just part of it: for bits 0x30 a value of 0x70 passes and
// 0x20 does not.
bool hasBits(LONG value, LONG bits) { return (value & bits) == bits; }

// The free memory the printer answers: the digits from the header reply's third byte; an answer
// of 11 bytes or more is not believed (106 with 0).
LONG askFreeMemory(printerkit::DeviceSetup& s, LONG command, LONG stationIndex, LONG argument, LONG* value,
                   LONG* ext)
{
    CStringEx request = s.Command(cmd::SelectPrinter);
    request.Append(s.Command(command, stationIndex, argument));
    CStringEx reply;
    const LONG r = s.Query(request, kCapacityRecord, printerkit::CPtrIO::KindHeader, printerkit::Exclusive::Yes,
                           printerkit::DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // At most 10 bytes go on from here, so at most 8 digits are converted and the number, up to
    // 99999999, fits a LONG.
    if (reply.size() >= 11) {
        *ext = 0;
        return OPOS_E_ILLEGAL;
    }
    // A reply of two bytes or fewer gives an empty string, which strtol turns into 0 with success.
    // Conversion also stops at the first character that is no digit, so trailing bytes do not
    // spoil the number.
    const std::string digits(reply.size() > 2 ? reply.begin() + 2 : reply.end(), reply.end());
    *value = static_cast<LONG>(std::strtol(digits.c_str(), nullptr, 10));
    return OPOS_SUCCESS;
}

}   // namespace

LONG CPtrCommonCtl::QueryNvGraphicsFree(LONG stationIndex, LONG* value, LONG* ext)
{
    *value = 0;
    *ext = 0;
    // Without NV graphics, or without the property part, the answer is 0 with success. The printer
    // is not asked.
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(pid::NvGraphics, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    CPtrSetupSteps steps(SetupParts());
    return askFreeMemory(steps.Setup(), cmd::NvGraphicsFreeRequest, stationIndex, -1, value, ext);
}

// The station argument is ignored; the request is made for the receipt.
LONG CPtrCommonCtl::QueryDownloadGraphicsFree(LONG, LONG* value, LONG* ext)
{
    *value = 0;
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    CPtrSetupSteps steps(SetupParts());
    return askFreeMemory(steps.Setup(), cmd::DownloadGraphicsFreeRequest, printerkit::kIndexReceipt, -1,
                         value, ext);
}

LONG CPtrCommonCtl::ReadNvGraphicsKeyList(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    keys.clear();
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    printerkit::DeviceSetupParts parts = SetupParts();
    // The key list query needs these command ids, so they must be set in the parts before the
    // DeviceSetup is made from them.
    parts.imageIds = kImageIds;
    return printerkit::DeviceSetup(parts).QueryNvKeyList(stationIndex, keys, ext);
}

LONG CPtrCommonCtl::SyncNvImages(LONG* ext)
{
    *ext = 0;
    // Without a port or command part there is nothing to compare, and this counts as success,
    // unlike the queries, which report the missing part.
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    // Made on the first synchronisation and kept for later ones.
    if (!m_bookkeptImages) m_bookkeptImages = std::make_unique<CPtrBookkeptImages>(m_nvInfo, m_registeredBitmaps);
    CPtrSetupSteps steps(SetupParts());
    printerkit::DeviceSetup& s = steps.Setup();
    NvSyncRoad road;
    road.readKeys = [&](CStringEx& keys, LONG* e) { return ReadNvGraphicsKeyList(printerkit::kIndexReceipt, keys, e); };
    road.rewriteAll = [&](LONG* e) { return DownloadNvBitmaps(e); };
    road.addOne = [&](const CStringEx& bytes, LONG* e) {
        // The worker is held for the length of this one send. The result is looked at after the
        // release, so a failed send does not leave the worker held.
        if (m_async) m_async->Hold(TRUE);
        const LONG r = m_io->OutputCommand(bytes, CPtrSetupSteps::kImageRecord, e);
        if (m_async) m_async->Hold(FALSE);
        // Counts the attempt whatever its result; the NVRAM write statistic below needs a success.
        ++m_memorySends;
        if (r == OPOS_SUCCESS) CountStatistic(statid::NVRAMWriteCount, 1);
        return r;
    };
    return SyncNvImageList(s, m_bookkeptImages.get(), road, ext);
}

LONG CPtrCommonCtl::DownloadNvBitmaps(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_ptrProperty) return notAvailable(ext);
    for (LONG station = 0; station <= 2; ++station) {
        // The first station with both bits set gets one delete with key -1, which names no single
        // image, and the loop ends there. If no station has them, the images are sent without a
        // delete.
        if (!hasBits(m_ptrProperty->GetPropertyNumber(stid::Bitmap, station, 1), 0x30)) continue;
        ++m_memorySends;
        if (const LONG r = DeleteNvBitmap(station, -1, ext); r != OPOS_SUCCESS) return r;
        break;
    }
    for (LONG i = 0, n = m_nvInfo ? m_nvInfo->GetImageCount() : 0; i < n; ++i) {
        CStringEx definition;
        // An error ends the loop at once: with three images and a failure at the second, the first
        // has been sent and the third has not.
        if (const LONG r = m_nvInfo->GetImage(i)->GetStoredData(definition); r != OPOS_SUCCESS) return r;
        CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, printerkit::kIndexReceipt, -1);
        b.Append(definition);
        ++m_memorySends;
        if (const LONG r = m_io->OutputCommand(b, kResendRecord, ext); r != OPOS_SUCCESS) return r;
        CountStatistic(statid::NVRAMWriteCount, 1);
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::DeleteNvBitmap(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    // -1 is let through beside the keys 0 to kLastNvKey; anything else is refused before a command
    // is built.
    if (key != -1 && (key < 0 || key > kLastNvKey)) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (!m_io || !m_rcmd) return notAvailable(ext);
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, printerkit::kIndexReceipt, -1);
    b.Append(m_rcmd->GetCommand(cmd::DeleteNvGraphics, stationIndex, key));
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // Exclusive use is switched on just before the send and off before the result is tested, so
    // the early return on an error cannot leave it on.
    m_io->PrepareReply(printerkit::kExclusiveOn, 1);
    const LONG r = m_io->OutputCommand(b, kDeleteRecord, ext);
    m_io->PrepareReply(printerkit::kExclusiveOff, 1);
    if (r != OPOS_SUCCESS) return r;
    CountStatistic(statid::NVRAMWriteCount, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::StoreNvBitmap(LONG stationIndex, CPtrBmpNV* bitmap, LONG* ext)
{
    *ext = 0;
    if (!bitmap || !m_nvInfo) return notAvailable(ext);
    if (!m_io || !m_rcmd) return notAvailable(ext);
    CStringEx keys;
    if (const LONG r = ReadNvGraphicsKeyList(stationIndex, keys, ext); r != OPOS_SUCCESS) return r;
    // Compares the printer's keys with the known images. A negative result stops the store before
    // anything is deleted or defined.
    const LONG match = m_nvInfo->MatchKeyCodes(keys);
    if (match < 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    // The printer holds one image the list does not know: that key goes, the others stay.
    if (static_cast<LONG>(keys.size() / 2) == m_nvInfo->GetImageCount() + 1) {
        // Two bytes make one key: a reply of 8 bytes is 4 keys, so with 3 known images this branch
        // runs and match is the key to delete.
        if (const LONG r = CheckReady(stationIndex, ext); r != OPOS_SUCCESS) return r;
        if (const LONG r = DeleteNvBitmap(stationIndex, match, ext); r != OPOS_SUCCESS) return r;
    }
    CStringEx definition;
    if (const LONG r = bitmap->GetStoredData(definition); r != OPOS_SUCCESS) return r;
    // Tested here as well because DeleteNvBitmap's own test runs only when a key had to go.
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG r = CheckReady(stationIndex, ext); r != OPOS_SUCCESS) return r;
    // The worker is held first and released last, with the exclusive use inside, and both are
    // undone before the result is tested.
    if (m_async) m_async->Hold(TRUE);
    m_io->PrepareReply(printerkit::kExclusiveOn, 1);
    const LONG r = m_io->OutputCommand(definition, kDefineRecord, ext);
    m_io->PrepareReply(printerkit::kExclusiveOff, 1);
    if (m_async) m_async->Hold(FALSE);
    if (r != OPOS_SUCCESS) return r;
    // The image joins the list after the printer has taken it, so a failed send leaves the list
    // matching the printer for the next key comparison.
    m_nvInfo->AddImage(bitmap);
    CountStatistic(statid::NVRAMWriteCount, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
