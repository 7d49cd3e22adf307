#include "posprinter/models/impact/common/CPtrN613Parts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/CPtrRuledLine.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kPaperWidthSetting = 0x1;

// Indexes of command 98's requests: GS I 0x41 (firmware version) and GS I 0x45 (loaded font).
constexpr LONG kIdFirmware = 3, kIdFont = 7;
constexpr size_t kTextFirmware = 0, kTextFont = 4;   // texts 9 and 13
constexpr PTR_DATA_INFO kTextRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr char16_t kText65Key[] = u"QV.PrinterID.65";
constexpr char16_t kText69Key[] = u"QV.PrinterID.69";

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

bool recordKey(LONG area, LONG key1, LONG key2)
{
    auto printable = [](LONG b) { return b >= 0x20 && b <= 0x7E; };
    return (area == 0 || area == 0x80) && printable(key1) && printable(key2);
}

}   // namespace

// ---- command builder

CPtrN613Rcmd::~CPtrN613Rcmd() = default;

CStringEx CPtrN613Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    CStringEx out;
    if (station < 0 || station > 2) return out;
    switch (id) {
    case kMemorySwitch8Request: MakeMemorySwitch8Request(out, p1); return out;
    case kMemorySwitch8Set: MakeMemorySwitch8Set(out, p1); return out;
    case kUserSettingBegin: MakeUserSettingBegin(out, p1); return out;
    case kUserSettingEnd: MakeUserSettingEnd(out, p1); return out;
    case kNvUserMemoryRequest: MakeNvUserMemoryRequest(out, p1, p2, p3); return out;
    case kNvUserMemoryStore: MakeNvUserMemoryStore(out, p1, p2, p3, p4); return out;
    default: return CPtrCompactRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
}

void CPtrN613Rcmd::MakeCharacterSize(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG height, LONG width)
{
    out.clear();
    if (height < 1 || height > P(stid::FontHeightMax, s) || width < 1 || width > P(stid::FontWidthMax, s))
        return;
    BYTE n = 0;
    if (p1 != 0) n |= 0x01;
    if (p2 != 0) n |= 0x08;
    if (p3 != 0) n |= 0x80;
    if (height == 2) n |= 0x10;
    if (width == 2) n |= 0x20;
    set(out, {0x1B, 0x21, n});
    const LONG multiByte = P(pid::MultiByteCommands, -1);
    if (multiByte != 2 && multiByte != 3) return;
    BYTE k = 0;
    if (p3 != 0) k |= 0x80;
    if (height == 2) k |= 0x08;
    if (width == 2) k |= 0x04;
    add(out, {0x1C, 0x21, k});
}

void CPtrN613Rcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kPaperWidthSetting)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

void CPtrN613Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(kPaperWidthSetting) || p1 < 0 || p1 > 2) return;
    static constexpr BYTE kValue[] = {0x05, 0x04, 0x02};
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, kValue[p1], 0x00});
    leaveSetting(out);
}

void CPtrN613Rcmd::MakeMemorySwitchSet2(CStringEx& out, LONG)
{
    out.clear();
    if (P(pid::MemorySwitch, -1) == 0) return;
    MakeSettingRecordWrite(out, kRecord80mm);
}

void CPtrN613Rcmd::MakePrintPage(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (P(stid::CapRecMarkFeed, 0) != 0 && (p1 == 1 || p1 == 2))
        set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31});
}

void CPtrN613Rcmd::MakeLineStart(CStringEx& out, LONG p1, LONG p2) { CPtrCommonRcmd::MakeLineStart(out, p1, p2); }

void CPtrN613Rcmd::MakeNvUserMemoryStore(CStringEx& out, LONG p1, LONG p2, LONG p3, LONG p4)
{
    out.clear();
    if (!recordKey(p1, p2, p3)) return;
    set(out, {0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, static_cast<BYTE>(p1), static_cast<BYTE>(p2),
              static_cast<BYTE>(p3), static_cast<BYTE>(p4)});
}

void CPtrN613Rcmd::MakeNvUserMemoryRequest(CStringEx& out, LONG p1, LONG p2, LONG p3)
{
    out.clear();
    if (!recordKey(p1, p2, p3)) return;
    set(out, {0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, static_cast<BYTE>(p1), static_cast<BYTE>(p2),
              static_cast<BYTE>(p3)});
}

void CPtrN613Rcmd::MakeUserSettingEnd(CStringEx& out, LONG)
{
    out.clear();
    printerkit::compact::AppendSettingModeFrame(out, SettingModelByte(), kCompactSettingModeCodes.leave);
}

void CPtrN613Rcmd::MakeUserSettingBegin(CStringEx& out, LONG)
{
    out.clear();
    printerkit::compact::AppendSettingModeFrame(out, SettingModelByte(), kCompactSettingModeCodes.enter);
}

void CPtrN613Rcmd::MakeMemorySwitch8Set(CStringEx& out, LONG p1)
{
    out.clear();
    if (p1 != 0 && p1 != 1) return;
    enterSetting(out);
    add(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
              static_cast<BYTE>(p1 == 1 ? 0x31 : 0x30), 0x32});
    leaveSetting(out);
}

void CPtrN613Rcmd::MakeMemorySwitch8Request(CStringEx& out, LONG) { set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}); }

// ---- text

CPtrN613Text::~CPtrN613Text() = default;

LONG CPtrN613Text::ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    if (!Gb18030Mode()) return CPtrText::ComposeLine(run, out, info, attr);
    const LONG fontStation = FontStation(info);
    if (run.empty()) return 0;
    size_t runStart = out.size();
    out.insert(out.end(), run.begin(), run.end());
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    const LONG single = GetSingleByteWidth(info, attr);
    const LONG dbl = GetDoubleByteWidth(info, attr);
    const bool merging = m_ruled->IsActive(2) != 0;
    const bool halve = merging && P(stid::FontCharType, fontStation) == 2;
    LONG result = 0;
    LONG extra = 0;
    CStringEx pending;
    for (size_t i = 0; i < run.size();) {
        const LONG trail = GetGb18030TrailLength(run, i);
        const LONG bytes = trail > 0 ? trail + 1 : 1;
        const LONG width = trail > 0 ? dbl : single;
        if (trail == 0 && run[i] < 0x20) {
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        extra += bytes - 1;
        if (merging) {
            const LONG w = halve ? width / 2 : width;
            if (m_linePosition + w > m_lineWidth) {
                pending.clear();
                m_ruled->MergeLine(2, info, pending);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(runStart + i), pending.begin(), pending.end());
                runStart += pending.size();
                m_ruled->Restart(2, info.Station);
                m_linePosition = w;
            } else {
                m_linePosition += w;
            }
            m_ruled->AppendLineCharacters(2, attr.Strike, bytes > 1 ? 1 : 0, bytes);
        }
        if (OneLine(info)) m_column += width;
        i += static_cast<size_t>(bytes);
    }
    m_stats.Characters += static_cast<LONG>(run.size()) - extra;
    m_stats.Content = 1;
    return result;
}

// ---- information

CPtrN613MltInfo::~CPtrN613MltInfo() = default;

LONG CPtrN613MltInfo::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterId4(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    if (rc == OPOS_SUCCESS) rc = ReadFirmwareVersion(ext);
    if (rc == OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

LONG CPtrN613MltInfo::QueryPrinterTexts(LONG* ext)
{
    const LONG rc = ReadText(kIdFont, kTextFont, ext);
    if (rc == OPOS_SUCCESS) StoreText(kText69Key, sizeof kText69Key, m_texts[kTextFont]);
    return rc;
}

LONG CPtrN613MltInfo::ReadFirmwareVersion(LONG* ext)
{
    const LONG rc = ReadText(kIdFirmware, kTextFirmware, ext);
    if (rc == OPOS_SUCCESS) StoreText(kText65Key, sizeof kText65Key, m_texts[kTextFirmware]);
    return rc;
}

LONG CPtrN613MltInfo::ReadText(LONG requestIndex, size_t slot, LONG* ext)
{
    *ext = 0;
    CStringEx reply;
    const Query q{2, 1, kTextRecord, ReplyBuffer::First};
    const LONG rc = RunQuery(q, IdRequest(requestIndex), reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    CStringEx text;
    if (TakeTextReply(reply, text) != OPOS_SUCCESS) return Unusable(ext);
    m_texts[slot] = text;
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
