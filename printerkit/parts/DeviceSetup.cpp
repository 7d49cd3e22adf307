#include "printerkit/parts/DeviceSetup.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/crypto/Crypto.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PortExclusive.h"

#include <algorithm>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

namespace {

// The PrepareReply kind that awaits no reply.
constexpr LONG kCancelReply = 0;

// The output records of the steps.
constexpr PTR_DATA_INFO kQueryRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kSettingRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr PTR_DATA_INFO kSetupRecord{-2, -2, 1, 0x208, -1, 0, 0x320, 0};
constexpr PTR_DATA_INFO kFreeSpaceRecord{-2, -2, 1, 0x008, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kNvImageRecord{-2, -2, 1, 0x00E, -1, 0, 0x321, 0};
constexpr PTR_DATA_INFO kDownloadRecord{-2, -2, 1, 0x20E, -1, 0, 0x321, 0};
constexpr PTR_DATA_INFO kDeleteRecord{-2, -2, 1, 0x208, -1, 0, 0x310, 0};

// Blocks of the NV key list: what the third byte of each says.
constexpr BYTE kLastBlock = 0x40;
constexpr BYTE kMoreBlocks = 0x41;
constexpr BYTE kAck = 0x06;
constexpr BYTE kCan = 0x18;

// The device core's value store.
constexpr DWORD kStoreNumber = 0x6007000E;
constexpr char16_t kCustomValue7Name[] = u"QV.CustomValue.7";

// The highest NV key number: 8836 travels as 126 32, the last two printable key characters.
constexpr LONG kLastNvKey = 94 * 94;
constexpr LONG kLastBitmapNumber = 20;

// Waits for a restart: after a paper-width change a fixed time, after a paper-type change for the
// printer to come back.
constexpr DWORD kPaperWidthWaitE = 20000, kPaperWidthWait = 3000;
constexpr DWORD kPaperTypeWaitE = 30000, kPaperTypeWait = 10000;
constexpr DWORD kGoneWaitMs = 5000, kPollMs = 500, kPowerSettleMs = 3000;

bool hasBits(LONG value, LONG bits) { return (value & bits) == bits; }

std::uint64_t nowMs() { return plat::clock().nowMs(); }

}   // namespace

CStringEx NvKeyCode(LONG key)
{
    CStringEx code;
    code.push_back(static_cast<BYTE>(key / 94 + 32));
    code.push_back(static_cast<BYTE>(key % 94 + 32));
    return code;
}

LONG DeviceSetup::Property(LONG id, LONG station) const
{
    return m_p.property ? m_p.property->GetPropertyNumber(id, station, 1) : 0;
}

void DeviceSetup::SetProperty(LONG id, LONG value, LONG station) const
{
    if (m_p.property) m_p.property->SetPropertyNumber(id, value, station, 1);
}

LONG DeviceSetup::Option(LONG id) const
{
    LONG v = -1;
    if (!m_p.options || m_p.options->GetOption(id, &v) != 0) return -1;
    return v;
}

CStringEx DeviceSetup::Command(LONG id, LONG station, LONG p1, LONG p2, LONG p3) const
{
    return m_p.rcmd ? m_p.rcmd->GetCommand(id, station, p1, p2, p3) : CStringEx();
}

bool DeviceSetup::IsGroup(const char16_t* group) const
{
    return plat::compareNoCase(m_p.groupId, group) == 0;
}

void DeviceSetup::Pause(DWORD ms) const
{
    CPtrMisc::SleepWithMessages(ms, static_cast<UINT>(m_p.pumpLow), static_cast<UINT>(m_p.pumpHigh),
                                m_p.dropInput, m_p.ownerThread, TRUE, m_p.dropInput);
}

LONG DeviceSetup::Send(const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext)
{
    *ext = 0;
    if (!m_p.io) return OPOS_E_ILLEGAL;
    return m_p.io->OutputCommand(bytes, info, ext);
}

LONG DeviceSetup::SendRestarting(const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext)
{
    const LONG r = Send(bytes, info, ext);
    // The printer may go before the send is reported: it went because it was asked to.
    if (r == OPOS_E_NOHARDWARE) {
        *ext = 0;
        return OPOS_SUCCESS;
    }
    return r;
}

LONG DeviceSetup::Query(const CStringEx& request, const PTR_DATA_INFO& info, LONG kind, Exclusive exclusive,
                        Buffer buffer, CStringEx& reply, LONG* ext)
{
    *ext = 0;
    reply.clear();
    if (!m_p.io) return OPOS_E_ILLEGAL;
    CPtrIO& io = *m_p.io;
    const auto endExclusive = [&] {
        if (exclusive == Exclusive::Yes) io.PrepareReply(kExclusiveOff, 0);
    };
    if (exclusive == Exclusive::Yes) io.PrepareReply(kExclusiveOn, 0);
    io.PrepareReply(kind, 1);
    const LONG r = io.OutputCommand(request, info, ext);
    if (r != OPOS_SUCCESS) {
        io.PrepareReply(kCancelReply, 1);
        endExclusive();
        return r;
    }
    if (io.WaitForReply(kReplyWaitMs) != 0) {
        io.PrepareReply(kCancelReply, 1);
        endExclusive();
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    CStringEx counted, header, other;
    io.GetReplies(counted, header, other);
    reply = buffer == Buffer::Counted ? counted : header;
    endExclusive();
    return OPOS_SUCCESS;
}

// ---- the set-up sequence and the waits

LONG DeviceSetup::SendSetupSequence(LONG* ext) { return SendSetupSequence(SetupSequenceForm{}, ext); }

CStringEx DeviceSetup::InitDeviceCustom() const
{
    posshared::COposRegistry reg;
    std::vector<BYTE> custom;
    if (m_p.deviceKey.empty() ||
        reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_p.deviceKey).c_str(), 0) != posshared::kRegOk ||
        reg.QueryBinary("InitDeviceCustom", custom) != posshared::kRegOk)
        return {};
    if (custom.size() > kInitDeviceCustomLimit) {
        plat::tracef("DeviceSetup: InitDeviceCustom of %zu bytes is over %zu; not sent", custom.size(),
                     kInitDeviceCustomLimit);
        return {};
    }
    plat::tracef("DeviceSetup: InitDeviceCustom, %zu bytes", custom.size());
    CStringEx bytes;
    bytes.insert(bytes.end(), custom.begin(), custom.end());
    return bytes;
}

LONG DeviceSetup::SendSetupSequence(const SetupSequenceForm& form, LONG* ext)
{
    *ext = 0;
    CStringEx b = Command(cmd::SelectPrinter);
    b.Append(Command(cmd::Justification, 0, form.justification));
    b.Append(Command(cmd::LeftMargin, 0, 0));
    b.Append(form.afterMargin);
    const LONG clear =
        Property(pid::ClearBufferOnError) == 1 && Option(setupoption::SendSync) != 1 ? 1 : 0;
    b.Append(Command(cmd::ClearOnErrorJ, 0, 0, clear));
    b.Append(Command(cmd::ClearOnErrorJ, 0, 1, clear));
    b.Append(Command(cmd::ClearOnErrorH, 0, clear));
    b.Append(form.afterClearing);
    if (Option(setupoption::Panel) == 1) b.Append(Command(cmd::PanelButtons, 0, 0));
    if (Property(pid::CapSlpPresent) != 0) {
        if (Property(stid::FunctionFlags, 1) & 0x10000)
            b.Append(Command(cmd::SlipReverseRemoval, 0, Option(setupoption::ReverseRemove) == 1 ? 1 : 0));
        const LONG length = Option(setupoption::RemoveLen);
        if (Property(stid::Else, 1) > 0 && length >= 0 && length <= 255)
            b.Append(Command(cmd::SlipRemovalLength, 0, length));
    }
    b.Append(InitDeviceCustom());
    if (form.slipSetting) b.Append(Command(cmd::GsParenZ, 1, Property(stid::EndorseFont, 1)));
    const LONG r = Send(b, kSetupRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    if (!m_p.statistics || m_p.statistics->InitStatistics() != 0) {
        SetProperty(pid::CapStatisticsReporting, 0);
        SetProperty(pid::CapUpdateStatistics, 0);
    }
    return OPOS_SUCCESS;
}

LONG DeviceSetup::WaitForPrinterReady(DWORD timeoutMs, SetupRoad road, LONG* ready, LONG* ext)
{
    return WaitForPrinterReady(timeoutMs, road, RestartWaitForm{}, ready, ext);
}

LONG DeviceSetup::WaitForPrinterReady(DWORD timeoutMs, SetupRoad road, const RestartWaitForm& form, LONG* ready,
                                      LONG* ext)
{
    *ext = 0;
    if (ready) *ready = 0;
    LONG item = 5;
    DWORD settle = 0;
    if (!m_p.groupId.empty() && !IsGroup(u"Ptrs_E")) {
        if (IsGroup(u"Ptrs_P") && Property(pid::CapPowerReporting) == 0)
            settle = kPowerSettleMs;
        else if (Property(pid::MemorySwitch) != 0)
            item = 6;
    }
    const bool alsoItem5 = form.item5ForGroupS && road == SetupRoad::Claim && IsGroup(u"Ptrs_S");
    const auto is = [&](LONG i) { return m_p.state && m_p.state->IsState(i, 0) == 1; };
    const auto back = [&] {
        return is(item) || (alsoItem5 && is(5)) || (form.item6EndsWaitFor5 && item == 5 && is(6));
    };
    const std::uint64_t start = nowMs();
    const auto elapsed = [&] { return nowMs() - start; };
    const std::uint64_t firstPhase = std::min<std::uint64_t>(timeoutMs / 2, kGoneWaitMs);
    while (!(is(4) || is(7) || is(8)) && elapsed() < firstPhase) Pause(kPollMs);
    for (;;) {
        if (elapsed() >= timeoutMs) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (back()) {
            if (form.confirmMs == 0) break;
            // Seen once; it counts when it is still there after the confirmation time.
            Pause(form.confirmMs);
            if (back()) break;
            continue;
        }
        Pause(kPollMs);
    }
    if (settle) Pause(settle);
    if (ready) *ready = 1;
    return OPOS_SUCCESS;
}

LONG DeviceSetup::ReadPaperWidth(LONG* width, LONG* ext)
{
    *ext = 0;
    *width = -1;
    if (!(Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    CStringEx request = Command(cmd::SelectPrinter);
    request.Append(Command(cmd::UserSettingRequest, 0, -1));
    CStringEx reply;
    const LONG r =
        Query(request, kQueryRecord, CPtrIO::KindHeader, Exclusive::Yes, Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The setting is the eighth byte of a reply of ten or more.
    if (reply.size() <= 9) return OPOS_E_ILLEGAL;
    *width = reply[7] == '1' ? 1 : 0;
    const LONG invariable = Option(setupoption::PaperInvariable);
    if (invariable != -1 && (invariable & 0x01)) SetProperty(stid::LineWidthMax, *width, 0);
    return OPOS_SUCCESS;
}

LONG DeviceSetup::WritePaperWidth(LONG width, LONG* changed, LONG* ext)
{
    *ext = 0;
    if (changed) *changed = 0;
    const LONG invariable = Option(setupoption::PaperInvariable);
    if (!(Property(stid::Paper, 0) & 0x01) || (invariable != -1 && (invariable & 0x01)))
        return OPOS_SUCCESS;
    const LONG wanted = std::max<LONG>(Option(setupoption::PaperIndex), 0);
    if (wanted == width) return OPOS_SUCCESS;
    CStringEx b = Command(cmd::SelectPrinter);
    b.Append(Command(cmd::MemorySwitchSet, 0, wanted));
    m_p.io->PrepareReply(kExclusiveOn, 0);
    const LONG r = SendRestarting(b, kSettingRecord, ext);
    if (r != OPOS_SUCCESS) {
        m_p.io->PrepareReply(kExclusiveOff, 0);
        return r;
    }
    Pause(IsGroup(u"Ptrs_E") ? kPaperWidthWaitE : kPaperWidthWait);
    m_p.io->PrepareReply(kExclusiveOff, 0);
    if (changed) *changed = 1;
    return OPOS_SUCCESS;
}

LONG DeviceSetup::WritePaperType(LONG currentType, LONG fixedType, SetupRoad road, LONG* changed, LONG* ext)
{
    *ext = 0;
    if (changed) *changed = 0;
    if (!(Property(stid::Paper, 0) & 0x200) || fixedType != 0) return OPOS_SUCCESS;
    const LONG option = Option(setupoption::PaperType);
    LONG wanted = currentType;
    if (option == -1 || option == 0 || option == 1) {
        wanted = option == 1 ? 1 : 0;
        if (wanted == currentType) return OPOS_SUCCESS;
    }
    CStringEx b = Command(cmd::SelectPrinter);
    b.Append(Command(cmd::CustomValueSet, 0, wanted));
    m_p.io->PrepareReply(kExclusiveOn, 0);
    LONG r = SendRestarting(b, kSettingRecord, ext);
    if (r == OPOS_SUCCESS)
        r = WaitForPrinterReady(IsGroup(u"Ptrs_E") ? kPaperTypeWaitE : kPaperTypeWait, road, nullptr, ext);
    m_p.io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    if (changed) *changed = 1;
    return OPOS_SUCCESS;
}

LONG DeviceSetup::VerifyDevice(FirmwareAge* age, LONG* ext)
{
    *ext = 0;
    *age = FirmwareAge::Supported;
    const LONG kind = Property(pid::InfoKind);
    if (kind == 0) return OPOS_SUCCESS;
    if (!m_p.info) return OPOS_E_ILLEGAL;
    CPtrBaseInfo& info = *m_p.info;
    LONG r = info.ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG maker = 0;
    if (info.GetInfoNumber(8, &maker) == OPOS_SUCCESS && maker != 0) {
        plat::traceFailure("the printer reports information item 8 as %ld, not 0", static_cast<long>(maker));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG model = 0;
    r = info.GetInfoNumber(1, &model);
    if (r == OPOS_SUCCESS && model != Property(pid::ModelId)) {
        plat::traceFailure("the printer reports model id %ld; the logical device's model has %ld",
                           static_cast<long>(model), static_cast<long>(Property(pid::ModelId)));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (kind == 1 || kind == 2) {
        // A printer that gives no firmware number is taken as supported.
        LONG firmware = 0;
        r = OPOS_SUCCESS;
        if (info.GetInfoNumber(7, &firmware) == OPOS_SUCCESS) {
            const LONG supported = Property(pid::FirmwareVersion);
            if (firmware > supported) *age = FirmwareAge::Newer;
            if (firmware < supported) *age = FirmwareAge::Older;
        }
    }
    if (Property(pid::CapCharacterSet) == 11) {
        std::string font;
        r = info.GetInfoString(13, font);
        if (r == OPOS_SUCCESS) {
            while (!font.empty() && font.back() == ' ') font.pop_back();
            struct Row {
                const char* font;
                LONG codePage;
            };
            static constexpr Row kFonts[] = {
                {"KANJI JAPANESE", 932}, {"CHINA GB2312", 936}, {"TAIWAN BIG-5", 950}, {"THAI 3 PASS", 874}};
            LONG page = 932;
            for (const Row& row : kFonts)
                if (font == row.font) page = row.codePage;
            if (m_p.property) m_p.property->ReplaceMultiByteCodePage(page);
        }
    }
    return r;
}

// ---- stored images

LONG DeviceSetup::QueryNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    *ext = 0;
    keys.clear();
    if (!hasBits(Property(stid::Bitmap, stationIndex), 0x30)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_EXTENDED;
    }
    if (!m_p.io) return OPOS_E_ILLEGAL;
    CPtrIO& io = *m_p.io;
    CStringEx out = Command(m_p.imageIds.selectPrinter);
    out.Append(Command(m_p.imageIds.nvKeyListRequest, stationIndex, -1));
    PTR_DATA_INFO record = kQueryRecord;
    io.PrepareReply(kExclusiveOn, 0);
    LONG r = OPOS_SUCCESS;
    for (;;) {
        io.PrepareReply(CPtrIO::KindHeader, 1);
        r = io.OutputCommand(out, record, ext);
        if (r != OPOS_SUCCESS) break;
        if (io.WaitForReply(kReplyWaitMs) != 0) {
            io.PrepareReply(kCancelReply, 1);
            *ext = OPOS_EX_NO_REPLY;
            r = OPOS_E_ILLEGAL;
            break;
        }
        CStringEx counted, block, other;
        io.GetReplies(counted, block, other);
        // A block is two header bytes, what follows, and the keys from the fourth byte on.
        if (block.size() < 3 || (block[2] != kLastBlock && block[2] != kMoreBlocks)) {
            *ext = OPOS_EX_NO_REPLY;
            r = OPOS_E_ILLEGAL;
            break;
        }
        // The block's own NUL ends it; it is no key.
        auto end = block.end();
        if (end[-1] == 0) --end;
        if (end > block.begin() + 3) keys.insert(keys.end(), block.begin() + 3, end);
        if (block[2] == kLastBlock) {
            out.assign(1, kCan);
            record = kSettingRecord;
            r = io.OutputCommand(out, record, ext);
            break;
        }
        out.assign(1, kAck);
    }
    io.PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) keys.clear();
    return r;
}

LONG DeviceSetup::SyncNvImageList(LONG* ext)
{
    *ext = 0;
    const bool nv = (Property(stid::Bitmap, 0) & 0x10) || (Property(stid::Bitmap, 1) & 0x10);
    if (!nv || Option(setupoption::BmpNvram) != 1) return OPOS_SUCCESS;
    CStringEx keys;
    const LONG r = QueryNvKeyList(0, keys, ext);
    if (r != OPOS_SUCCESS) return r;
    if (!m_p.images) return OPOS_SUCCESS;
    // Keys travel as pairs; an odd last byte is no key.
    const auto listed = [&](LONG key) {
        const CStringEx code = NvKeyCode(key);
        for (size_t i = 0; i + 1 < keys.size(); i += 2)
            if (keys[i] == code[0] && keys[i + 1] == code[1]) return true;
        return false;
    };
    std::vector<LONG> gone;
    for (LONG i = 0, n = m_p.images->NvImageCount(); i < n; ++i) {
        const LONG key = m_p.images->NvImageKey(i);
        if (!listed(key)) gone.push_back(key);
    }
    for (LONG key : gone) m_p.images->RemoveNvImage(key);
    return OPOS_SUCCESS;
}

LONG DeviceSetup::DeleteNvImages(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    if (key != -1 && (key < 0 || key > kLastNvKey)) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    CStringEx b = Command(m_p.imageIds.selectPrinter);
    b.Append(Command(m_p.imageIds.deleteNvGraphics, stationIndex, key));
    m_p.io->PrepareReply(kExclusiveOn, 0);
    const LONG r = Send(b, kDeleteRecord, ext);
    m_p.io->PrepareReply(kExclusiveOff, 0);
    if (r == OPOS_SUCCESS && m_p.statistics) m_p.statistics->SetValue(m_p.imageIds.nvImagesWritten, 1);
    return r;
}

LONG DeviceSetup::RewriteNvImages(LONG* ext)
{
    *ext = 0;
    LONG station = -1;
    for (LONG s = 0; s <= 2 && station < 0; ++s)
        if (hasBits(Property(stid::Bitmap, s), 0x30)) station = s;
    // No station keeps NV images: nothing to rewrite.
    if (station < 0) return OPOS_SUCCESS;
    LONG r = DeleteNvImages(station, -1, ext);
    if (r != OPOS_SUCCESS || !m_p.images) return r;
    for (LONG i = 0, n = m_p.images->NvImageCount(); i < n; ++i) {
        CStringEx bytes;
        if (m_p.images->NvImageBytes(i, bytes) != OPOS_SUCCESS) continue;
        r = Send(bytes, kNvImageRecord, ext);
        if (r != OPOS_SUCCESS) return r;
        if (m_p.statistics) m_p.statistics->SetValue(m_p.imageIds.nvImagesWritten, 1);
    }
    return OPOS_SUCCESS;
}

LONG DeviceSetup::ResendDownloadImages(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_p.images) return OPOS_SUCCESS;
    for (LONG number = 1; number <= kLastBitmapNumber; ++number) {
        if (!IsDownloadImage(stationIndex, number)) continue;
        CStringEx bytes;
        if (m_p.images->BitmapDownloadBytes(stationIndex, number, bytes) != OPOS_SUCCESS) continue;
        const LONG r = Send(bytes, kDownloadRecord, ext);
        if (r != OPOS_SUCCESS) return r;
    }
    return OPOS_SUCCESS;
}

bool DeviceSetup::HasDownloadImages() const
{
    for (LONG station : {0, 1})
        for (LONG number = 1; number <= kLastBitmapNumber; ++number)
            if (IsDownloadImage(station, number)) return true;
    return false;
}

bool DeviceSetup::IsDownloadImage(LONG stationIndex, LONG number) const
{
    return m_p.images && (m_p.images->BitmapKind(stationIndex, number) & 0x08) != 0;
}

LONG DeviceSetup::FreeSpace(LONG command, LONG stationIndex, LONG recordStation, LONG* freeBytes, LONG* ext)
{
    CStringEx request = Command(m_p.imageIds.selectPrinter);
    request.Append(Command(command, stationIndex, -1));
    PTR_DATA_INFO record = kFreeSpaceRecord;
    record.Station = recordStation;
    CStringEx reply;
    const LONG r = Query(request, record, CPtrIO::KindHeader, Exclusive::Yes, Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The number is the text from the third byte on; a reply of eleven bytes or more is not
    // believed.
    if (reply.size() < 3) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (reply.size() >= 11) return OPOS_E_ILLEGAL;
    const std::string digits(reply.begin() + 2, reply.end());
    *freeBytes = static_cast<LONG>(std::strtol(digits.c_str(), nullptr, 10));
    return OPOS_SUCCESS;
}

LONG DeviceSetup::QueryNvFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    *ext = 0;
    *freeBytes = 0;
    if (Property(pid::NvGraphics) == 0) return OPOS_SUCCESS;
    return FreeSpace(m_p.freeRequestIds.nvFree, stationIndex, -2, freeBytes, ext);
}

LONG DeviceSetup::QueryDownloadFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    *ext = 0;
    *freeBytes = 0;
    return FreeSpace(m_p.freeRequestIds.downloadFree, stationIndex, -1, freeBytes, ext);
}

// ---- value queries

LONG DeviceSetup::QueryPrinterInfo(LONG* value, LONG* ext)
{
    *ext = 0;
    CStringEx request = Command(cmd::SelectPrinter);
    request.Append(Command(cmd::PrinterInfoRequest, 0, -1));
    CStringEx reply;
    const LONG r = Query(request, kQueryRecord, CPtrIO::KindInk, Exclusive::No, Buffer::Counted, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // A header byte and four digits, the last the most significant.
    if (reply.size() <= 4) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    *value = (reply[4] & 0xF) * 4096 + (reply[3] & 0xF) * 256 + (reply[2] & 0xF) * 16 + (reply[1] & 0xF);
    return OPOS_SUCCESS;
}

LONG DeviceSetup::CheckCustomValue116(LONG* answer, LONG* fixedType, Exclusive exclusive, LONG* ext)
{
    *ext = 0;
    *answer = -1;
    if (!(Property(stid::Paper, 0) & 0x200)) return OPOS_SUCCESS;
    LONG value = 0;
    LONG r = QueryPrinterInfo(&value, ext);
    if (r != OPOS_SUCCESS) return r;
    if (hasBits(value, 0xC00)) {
        *fixedType = 1;
        *answer = 0;
        return OPOS_SUCCESS;
    }
    *fixedType = 0;
    CStringEx request = Command(cmd::SelectPrinter);
    request.Append(Command(cmd::CustomValueRequest, 0, -1));
    CStringEx reply;
    r = Query(request, kQueryRecord, CPtrIO::KindHeader, exclusive, Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // "257" from the seventh byte on is two-colour paper; a shorter value (1: plain paper) is no
    // "257", whatever the reply's length.
    *answer = reply.size() >= 9 && reply[6] == '2' && reply[7] == '5' && reply[8] == '7' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG DeviceSetup::ReadCustomValue7(Exclusive exclusive, LONG* ext)
{
    *ext = 0;
    bool present = false, enabled = false;
    const LONG option = Option(setupoption::Thai1PassDevice);
    if (option != -1 && option != 0) {
        // The request carries a random tag of 16 bits.
        std::uint16_t tag = 0;
        if (!plat::crypto::randomBytes(&tag, sizeof tag)) tag = static_cast<std::uint16_t>(nowMs());
        CStringEx request = Command(cmd::SelectPrinter);
        request.Append(Command(cmd::CustomValue7Request, 0, -1));
        request.Append(Command(cmd::RandomTag, 0, 0, tag));
        CStringEx reply;
        const LONG r =
            Query(request, kQueryRecord, CPtrIO::KindHeader, exclusive, Buffer::Header, reply, ext);
        if (r != OPOS_SUCCESS) return r;
        // A reply too short for its third byte, or a '7' reply without its fifth, is unusable;
        // another reply leaves the feature off.
        if (!reply.empty() && (reply.size() < 3 || (reply[2] == '7' && reply.size() < 5))) {
            *ext = OPOS_EX_NO_REPLY;
            return OPOS_E_ILLEGAL;
        }
        if (!reply.empty() && reply[2] == '7') {
            LONG v = reply[4];
            DWORD returned = 0;
            m_p.io->IOCtl(kStoreNumber, kCustomValue7Name, sizeof kCustomValue7Name, &v, sizeof v, &returned);
            present = true;
            enabled = reply[4] != '0';
        }
    }
    SetProperty(pid::CustomValue7Present, present ? 1 : 0);
    const bool vietnamese =
        m_p.property && m_p.property->GetPropertyString(pid::MultilingualFontName, -1, 1) == u"VIETNAMESE";
    SetProperty(pid::ThaiOnePass, !vietnamese && enabled ? 1 : 0);
    return OPOS_SUCCESS;
}

namespace {

constexpr char16_t kFirmwareNewerText[] =
    u"The firmware version is newer than the supported version.\nOperation should continue correctly "
    u"however it is not guaranteed.\nThe message may be eliminated through Device Specific settings via the "
    u"DeviceSetupTool utility.";
constexpr char16_t kFirmwareOlderText[] =
    u"The firmware version is too old. Device may not operate correctly.\nThe error may be eliminated "
    u"through Device Specific settings via the DeviceSetupTool utility.";

bool firmwareNoticeQuiet(CPtrBaseOptions* options)
{
    LONG quiet = 0;
    if (options) options->GetOption(setupoption::FirmVersion, &quiet);
    return quiet == 1;
}

}   // namespace

LONG ShowFirmwareNewerNotice(CPtrBaseOptions* options)
{
    if (!firmwareNoticeQuiet(options)) AfxMessageBox(kFirmwareNewerText, MB_OK | MB_ICONINFORMATION);
    return OPOS_SUCCESS;
}

LONG ShowFirmwareOlderNotice(CPtrBaseOptions* options)
{
    if (firmwareNoticeQuiet(options)) return OPOS_SUCCESS;
    AfxMessageBox(kFirmwareOlderText, MB_OK | MB_ICONWARNING);
    return OPOS_E_ILLEGAL;
}

}   // namespace printerkit
