/*
 * Builds the byte sequences of the label printers' commands. GetCommand answers four consecutive
 * ids itself under m_labelLock and hands all others to CPtrF17Rcmd. The barcode, font and
 * real-time status overrides add label forms, and the barcode and status ones pass what they do
 * not know to the family. Parameters that a form does not accept leave the output empty.
 */
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <initializer_list>

namespace posprinter {

namespace {

constexpr LONG kMaxX = 431, kMaxY = 1199;

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
// Coordinates travel low byte first: 431 is 0x01AF, so lo gives 0xAF and hi gives 0x01.
BYTE lo(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE hi(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }

bool pointOk(LONG x, LONG y) { return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY; }

// GS ( Q pL 0 fn x1 y1 x2 y2 (little-endian) 1 style.
void ruled(CStringEx& out, BYTE fn, BYTE length, LONG style, LONG x1, LONG y1, LONG x2, LONG y2)
{
    // Cleared before the checks, so a refused style or point yields an empty command and not the
    // caller's old bytes.
    out.clear();
    if (style < 1 || style > 3 || !pointOk(x1, y1) || !pointOk(x2, y2)) return;
    // The length counts the bytes after the 0x00: fn, eight coordinate bytes and the last three
    // make 12 (0x0C). The rectangle passes 14 because it appends two more.
    add(out, {0x1D, 0x28, 0x51, length, 0x00, fn, lo(x1), hi(x1), lo(y1), hi(y1), lo(x2), hi(x2), lo(y2), hi(y2),
              0x01, lo(style), 0x30});
}

}   // namespace

CPtrF17LabelRcmd::~CPtrF17LabelRcmd() = default;

CStringEx CPtrF17LabelRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // The range test relies on the four ids being consecutive. The label status id 10005 lies
    // outside it and is handled in MakeRealtimeStatusRequest.
    if (id < kLayoutRequest || id > kRectangle) return CPtrF17Rcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    std::lock_guard guard(m_labelLock);
    CStringEx out;
    switch (id) {
    case kLayoutRequest: MakePaperLayoutRequest(out, p1); break;
    case kMarkStatusRequest: MakeMarkStatusRequest(out); break;
    case kRuledLine: MakeRuledLineCommand(out, p1, p2, p3, p4, p5); break;
    default: MakeRectangleCommand(out, p1, p2, p3, p4, p5); break;
    }
    return out;
}

void CPtrF17LabelRcmd::MakeRuledLineCommand(CStringEx& out, LONG style, LONG x1, LONG y1, LONG x2, LONG y2)
{
    ruled(out, 0x30, 0x0C, style, x1, y1, x2, y2);
}

void CPtrF17LabelRcmd::MakeRectangleCommand(CStringEx& out, LONG style, LONG x1, LONG y1, LONG x2, LONG y2)
{
    ruled(out, 0x31, 0x0E, style, x1, y1, x2, y2);
    // A refused rectangle must stay empty; without the test these two bytes would go out alone.
    if (!out.empty()) add(out, {0x30, 0x01});
}

void CPtrF17LabelRcmd::MakeBarcodeType(CStringEx& out, LONG s, LONG symbology, LONG length, LONG p3)
{
    struct Form {
        LONG symbology;
        BYTE m;
        LONG minLength, maxLength;
    };
    static constexpr Form kForms[] = {{102, 0x42, 6, 12}, {120, 0x4A, 2, 255}, {131, 0x4B, 13, 13},
                                      {132, 0x4E, 2, 255}, {506, 0x4C, 13, 13}, {507, 0x4D, 13, 13}};
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (f.symbology == symbology) form = &f;
    if (!form) {
        CPtrF17Rcmd::MakeBarcodeType(out, s, symbology, length, p3);
        return;
    }
    out.clear();
    const LONG forms = P(stid::Barcode, s);
    // Bit 1 selects the form that carries the data length, and it wins over bit 0. Symbology 131
    // with length 13 gives 1D 6B 4B 0D; with length 12 nothing is built.
    if (forms & 0x2) {
        if (length >= form->minLength && length <= form->maxLength) add(out, {0x1D, 0x6B, form->m, lo(length)});
        return;
    }
    // Without bit 1, only symbology 102 has another form here; the other five stay empty.
    if (symbology == 102 && (forms & 0x1)) add(out, {0x1D, 0x6B, 0x01});
}

void CPtrF17LabelRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    BYTE n = 0;
    if (font >= 0 && font <= 2) n = static_cast<BYTE>(font);
    else if (font == 3 && P(pid::UserFont, -1) != 0)
        n = 0x61;
    else return;
    add(out, {0x1B, 0x4D, n});
    // The same n goes out a second time, so both font selections agree while MultiByteCommands is
    // 2.
    if (P(pid::MultiByteCommands, -1) == 2) add(out, {0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, n});
}

void CPtrF17LabelRcmd::MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2)
{
    if (p1 == kLabelStatusRequest) {
        out.clear();
        add(out, {0x10, 0x04, 0x08, 0x03});
        return;
    }
    CPtrF17Rcmd::MakeRealtimeStatusRequest(out, p1, p2);
}

}   // namespace posprinter
