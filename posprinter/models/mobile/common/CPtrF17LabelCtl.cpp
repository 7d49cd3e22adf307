/*
 * Adds label paper to the family control: the feed to the peeler, ruled shapes in the receipt's
 * page, and two flags that outlast a call. DirectIO routes the label commands to handlers that
 * check before they act. Shapes pass through DrawRuled into CPtrF17LabelPageMode, which appends
 * their bytes to the page. The top-feed flag lives in the property store, where the control writes
 * it and the page mode reads it. While m_peelPending is set in an open receipt transaction,
 * PrintNormal and both bitmap calls are refused; TransactionPrint and ClearOutput reset it.
 */
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17LabelStateRealtime.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posshared/Refusal.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <memory>
#include <string>

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr LONG kTakeUp = 1;
// These are the last valid dots, not sizes: x from 0 to 431 makes 432 positions.
constexpr LONG kMaxX = 431, kMaxY = 1199;
constexpr LONG kTransactionClosed = 12;
constexpr LONG kRotateRight = 257, kRotateLeft = 258;
constexpr LONG kGraphicControl = 6, kOptionsNormal = 801;
// The fields stand in the same order as in the record of PrintMemoryBitmap: the station index
// first, the rotation third and the control word fourth.
constexpr PTR_DATA_INFO kPeelFeedRecord{0, -2, 1, f17id::LongOutputBit, -1, 0, 0x321, 0};

using posshared::fail;

// A null pointer and a null BSTR both give an empty string, so DrawRuled needs no null test of its
// own.
std::string textOf(BSTR* text) { return text && *text ? plat::encode(CP_ACP, std::u16string(*text)) : std::string(); }

bool receiptPaper(LONG kind) { return kind == 48 || kind == 51; }

}   // namespace

CPtrF17LabelIO::~CPtrF17LabelIO() = default;
CPtrF17LabelPageMode::~CPtrF17LabelPageMode() = default;
CPtrF17LabelCtl::~CPtrF17LabelCtl() = default;
CPtrF17LabelAnkCtl::~CPtrF17LabelAnkCtl() = default;

// The state commands must precede the shape they apply to. Both go to the end of m_page, so the
// shape keeps its place among the data already collected.
void CPtrF17LabelPageMode::AddRuledLineCommand(const CStringEx& bytes)
{
    Append(m_page, BuildStateCommands());
    Append(m_page, bytes);
}

void CPtrF17LabelPageMode::AddRectangleCommand(const CStringEx& bytes) { AddRuledLineCommand(bytes); }

void CPtrF17LabelPageMode::BuildAreaCommands()
{
    constexpr LONG kStartDirection = 2;
    m_firstLinePlaced = false;
    const Area a = PrintArea();
    // An empty area leaves m_page and m_pageBottom as they were; only the first-line mark has been
    // reset by then. With a real area the assignment below replaces whatever the page held.
    if (a.Width == 0 || a.Height == 0) return;
    // The area and the print direction, with no blank after them.
    m_page = Command(cmd::PageArea, a.X, a.Y, a.Width, a.Height);
    Append(m_page, Command(cmd::PageDirection, kStartDirection));
    // The bottom is the first row below the area: Y 100 with height 500 gives 600, and 599 is the
    // last row inside.
    m_pageBottom = a.Y + a.Height;
}

void CPtrF17LabelPageMode::PrintPageData(LONG feed)
{
    // The mark is set whether or not a feed is pending, so a flag raised in the middle of a page
    // changes nothing until BuildAreaCommands resets the mark.
    if (!m_firstLinePlaced) {
        m_firstLinePlaced = true;
        // The page's first line below the pending top feed, which stays pending for the next page.
        CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
        // Appended before the base call, so that the feed comes ahead of the line. A magnification
        // of 2 and a BaseLine of 24 feed 48 dots; a magnification of 0 counts as 1.
        if (store && store->GetPropertyNumber(f17id::TopFeedPending, -1, 1) != 0)
            Append(m_page,
                   Command(cmd::FeedDots, std::max<LONG>(m_lineVScale, 1) * P(stid::BaseLine), FeedAxis()));
    }
    CPtrPageMode::PrintPageData(feed);
}

// ---- open

LONG CPtrF17LabelCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    // The base goes first, and its failure ends the opening before an option is read or a property
    // set here.
    const LONG r = CPtrF17Ctl::InitClass(deviceKey, ext);
    if (r != OPOS_SUCCESS) return r;
    // An absent option is no user font, not a font switched on.
    const LONG userFont = Option(f17label::OptionUserFont);
    SetProperty(pid::UserFont, userFont == -1 ? 0 : userFont);
    // With the font off the size property is left untouched, whatever option 36 holds.
    if (userFont != -1 && userFont != 0)
        SetProperty(f17id::UserFontSize, Option(f17label::OptionUserFontSize), 0);
    return OPOS_SUCCESS;
}

// ---- the layout

LONG CPtrF17LabelCtl::LayoutToTenths(LONG value, LONG mapMode, LONG dpi) const
{
    return mobile::UnitsToTenthsTruncated(value, mapMode, dpi);
}

LONG CPtrF17LabelCtl::MarkStatusRequestId() const { return CPtrF17LabelRcmd::kMarkStatusRequest; }
LONG CPtrF17LabelCtl::LayoutRequestId() const { return CPtrF17LabelRcmd::kLayoutRequest; }

LONG CPtrF17LabelCtl::ValidatePaperLayout(const PaperLayoutInfo* layout) { return mobile::ValidateLabelPaperLayout(layout); }

LONG CPtrF17LabelCtl::GetPrintWidthForPaper(LONG layoutType, LONG paperWidth)
{
    return LabelPaperLineWidth(layoutType, paperWidth);
}

// ---- DirectIO

LONG CPtrF17LabelCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    *ext = 0;
    // A null data pointer becomes a value that its handler refuses: style 0 is below DrawRuled's
    // range of 1 to 3, and -1 is neither of the two peel modes.
    switch (command) {
    case 200: return FeedToPeelPosition(ext);
    case 650: return DrawPageModeLine(data ? *data : 0, text, ext);
    case 651: return DrawPageModeRectangle(data ? *data : 0, text, ext);
    case 750: return SetPeelMode(data ? *data : -1, ext);
    default: return CPtrF17Ctl::DirectIO(command, data, text, ext);
    }
}

LONG CPtrF17LabelCtl::FeedToPeelPosition(LONG* ext)
{
    *ext = 0;
    if (receiptPaper(Property(stid::PaperLayoutCode, 0)))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const CStringEx bytes = m_rcmd->GetCommand(cmd::MarkFeed, 0, kTakeUp);
    // Any state but idle is answered as busy, the error state included. The refusal for receipt
    // paper comes earlier, so it is given in every state.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(bytes, kPeelFeedRecord, ext);
}

LONG CPtrF17LabelCtl::SetPeelMode(LONG mode, LONG* ext)
{
    *ext = 0;
    if (mode != 0 && mode != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    SetProperty(f17id::PeelMode, mode);
    return OPOS_SUCCESS;
}

LONG CPtrF17LabelCtl::DrawPageModeLine(LONG style, BSTR* text, LONG* ext) { return DrawRuled(650, style, text, ext); }

LONG CPtrF17LabelCtl::DrawPageModeRectangle(LONG style, BSTR* text, LONG* ext)
{
    return DrawRuled(651, style, text, ext);
}

// A line carries two end points, a rectangle a corner and a size, and both are relative to the
// area. With the area at x 50, a line's second x of 100 is page dot 150, while a rectangle at x
// 100 with width 30 ends at 180.
LONG CPtrF17LabelCtl::CheckRuledLineArea(LONG command, const mobile::DotQuad& v, const mobile::DotQuad& area, LONG* ext)
{
    const LONG x1 = area[0] + v[0], y1 = area[1] + v[1];
    const LONG x2 = command == 650 ? area[0] + v[2] : x1 + v[2];
    const LONG y2 = command == 650 ? area[1] + v[3] : y1 + v[3];
    // The page limits are inclusive, the far edges of the area exclusive. In an area of
    // 0,0,432,1200 a rectangle at x 100 with width 331 reaches 431 and passes; width 332 reaches
    // 432 and is refused.
    const auto inside = [&](LONG x, LONG y) {
        return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY && x >= area[0] && x < area[0] + area[2] &&
            y >= area[1] && y < area[1] + area[3];
    };
    if (inside(x1, y1) && inside(x2, y2)) return OPOS_SUCCESS;
    return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
}

// Nothing is recorded or appended until the last check has passed, so a refused shape leaves the
// page and the stored record alone. The order of the checks decides the answer: a bad style is
// reported before bad text, and a bad shape before the lack of page mode.
LONG CPtrF17LabelCtl::DrawRuled(LONG command, LONG style, BSTR* text, LONG* ext)
{
    *ext = 0;
    if (style < 1 || style > 3) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    LONG values[5] = {};
    if (mobile::SplitNumberList(textOf(text), ',', values, 5) != 5) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    const LONG mapMode = Property(pid::MapMode), dpi = Property(stid::DpiX, 0);
    mobile::DotQuad v{};
    for (int i = 0; i < 4; ++i) v[i] = CPtrMisc::UnitsToDots(values[i], mapMode, dpi);
    // The test works on dots, so a rectangle whose width converts to 0 is refused as well. A line
    // must be vertical or horizontal: 10,20,10,200 passes on its equal x, while 10,20,30,40 and
    // four zeros are refused.
    const bool shapeOk = command == 650 ? (v[1] == v[3] || v[0] == v[2]) && (v[0] | v[1] | v[2] | v[3]) != 0
                                        : v[2] != 0 && v[3] != 0;
    if (!shapeOk) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // The cast gives null both for a page not yet made and for one of another class, so one test
    // covers the two.
    auto* page = dynamic_cast<CPtrF17LabelPageMode*>(m_pageMode[0]);
    if (!page || !page->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const mobile::DotQuad area{Property(stid::PrintAreaX, 0), Property(stid::PrintAreaY, 0),
                               Property(stid::PrintAreaWidth, 0), Property(stid::PrintAreaHeight, 0)};
    // The check comes before the fitting and so judges the position that was asked for; the
    // fitting may change v afterwards.
    if (const LONG r = CheckRuledLineArea(command, v, area, ext); r != OPOS_SUCCESS) return r;
    mobile::FitRuledLineToArea(command, style, v, area, Property(stid::PageModePrintDirection, 0));
    const CStringEx bytes = m_rcmd->GetCommand(command == 650 ? CPtrF17LabelRcmd::kRuledLine
                                                               : CPtrF17LabelRcmd::kRectangle,
                                               0, style, v[0], v[1], v[2], v[3]);
    // A corner the fitting moved off the page builds nothing: the page stays as it was.
    if (bytes.empty()) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Since v has been fitted by now, the record holds the values given to the builder and not the
    // caller's. It consists of digits, commas and minus signs, so widening it character by
    // character is enough.
    const std::string record = std::to_string(style) + "," + std::to_string(v[0]) + "," + std::to_string(v[1]) +
        "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
    m_property->SetPropertyString(command == 650 ? f17id::LastRuledLine : f17id::LastRectangle,
                                  std::u16string(record.begin(), record.end()), 0, 1);
    if (command == 650) page->AddRuledLineCommand(bytes);
    else page->AddRectangleCommand(bytes);
    return OPOS_SUCCESS;
}

// ---- the peel-pending rule

bool CPtrF17LabelCtl::RefusedByPeelPending(LONG station, LONG* ext)
{
    if (!m_peelPending || station != PTR_S_RECEIPT) return false;
    if (!m_transaction[0] || !m_transaction[0]->IsInTransaction()) return false;
    *ext = OPOS_EX_WRONG_MODE;
    return true;
}

LONG CPtrF17LabelCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (RefusedByPeelPending(station, ext)) return OPOS_E_ILLEGAL;
    return CPtrF17Ctl::PrintNormal(station, data, ext);
}

LONG CPtrF17LabelCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    *ext = 0;
    if (RefusedByPeelPending(station, ext)) return OPOS_E_ILLEGAL;
    // Every picture the plain way: multi-tone printing (0x203ED) neither refuses a picture in a
    // sideways rotation or a page nor changes its builder.
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    // Taken only after the argument check has accepted the station, because the index goes
    // straight into the part arrays.
    const LONG i = CPtrMisc::StationToIndex(station);
    CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)];
    const bool inPage = page && page->IsPageMode();
    // In a page, bit 0x01 of the page-mode descriptor decides whether pictures are possible;
    // outside it, CapBitmap does.
    if (inPage ? !(Property(stid::PageModeDescriptor, i) & 0x01) : Property(stid::CapBitmap, i) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    // In a page, or under a rotation that does not cover bitmaps, the picture stays upright.
    const LONG rotation = !inPage && rotate && rotate->IsBitmapRotation() ? rotate->GetRotation()
                                                                          : PtrRotation::Normal;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateFromFile(made, extended, i, fileName, width, alignment, 0, 0, 0, 0);
    // Ownership is taken before rc is tested, so an object handed back together with an error is
    // freed too.
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) return fail(ext, rc, extended);
    if (!bitmap) return OPOS_E_FAILURE;
    return inPage ? AddPageBitmap(i, *bitmap, alignment, ext, false) : PrintBitmapObject(i, *bitmap, rotation, ext);
}

LONG CPtrF17LabelCtl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width,
                                        LONG alignment, LONG* ext)
{
    *ext = 0;
    if (RefusedByPeelPending(station, ext)) return OPOS_E_ILLEGAL;
    if (const LONG rc = CheckMemoryBitmapArgs(station, data, type, width, alignment, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)];
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    CPtrTransaction* transaction = m_transaction[static_cast<size_t>(i)];
    // A page, a rotation and a transaction each collect data for later, so a picture queued by
    // itself would leave that sequence. These cases go to the base, as does a control without an
    // asynchronous part.
    const bool collected = (page && page->IsPageMode()) || (rotate && rotate->GetRotation() != PtrRotation::Normal) ||
        (transaction && transaction->IsInTransaction());
    if (collected || !m_async) return CPtrF17Ctl::PrintMemoryBitmap(station, data, type, width, alignment, ext);
    // Outside a rotation and a transaction the picture always goes to the queue, whatever
    // AsyncMode says.
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateFromMemory(made, extended, i, data, type, width, alignment, 0);
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) return fail(ext, rc, extended);
    if (!bitmap) return OPOS_E_FAILURE;
    CStringEx rows;
    if (const LONG r = bitmap->MakePrintData(rows, kBmpLeft, PtrRotation::Normal, 0); r != 0) return r;
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 0, bitmap->GetPrintWidth(), bitmap->GetPrintHeight(), 0, &stats);
    const LONG method = bitmap->GetPrintMethod();
    // Bit 0x20 is tested first, so a method of 0x21 gives 1030. Both values are kGraphicControl
    // with one more bit: 1030 is 6 + 0x400 and 2054 is 6 + 0x800.
    const LONG control = (method & 0x20) ? 1030 : (method & 0x07) ? 2054 : kGraphicControl;
    const PTR_DATA_INFO record{i, -2, PtrRotation::Normal, control, -1, 0, kOptionsNormal, 0};
    // With a shared journal the same rows and record are passed twice, once for each of the two
    // outputs.
    if (JournalSharing())
        m_async->AddJobWithJournal(rows, record, rows, record, stats);
    else
        m_async->AddJob(rows, record);
    // Statistics are added at queueing time. Success here means that the picture is in the queue,
    // not that it has been printed.
    AddGraphicStatistics(i, 0, stats);
    return OPOS_SUCCESS;
}

// The flag is reset only after the base has returned, since TransactionExtraControl needs it for
// the label-feed bit while the transaction goes out. If the base fails or the transaction is still
// open, the flag stays set.
LONG CPtrF17LabelCtl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    const bool ending = control == kTransactionClosed && station == PTR_S_RECEIPT;
    const LONG r = CPtrF17Ctl::TransactionPrint(station, control, ext);
    if (ending && r == OPOS_SUCCESS && !(m_transaction[0] && m_transaction[0]->IsInTransaction()))
        m_peelPending = false;
    return r;
}

LONG CPtrF17LabelCtl::TransactionExtraControl(LONG stationIndex)
{
    return stationIndex == 0 && m_peelPending ? f17id::MarkFeedBit : 0;
}

// The queued output goes first, then the flag, then the error state. The result of the recovery is
// not passed on, so the call reports success in every case.
LONG CPtrF17LabelCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    DropPendingOutput();
    m_peelPending = false;
    LONG data = 0, recoverExt = 0;
    BSTR text = nullptr;
    RecoverFromError(&data, &text, &recoverExt);
    // The recovery may hand back a string that belongs to this caller, so it is freed here.
    if (text) SysFreeString(text);
    return OPOS_SUCCESS;
}

// ---- the pending top feed

void CPtrF17LabelCtl::SetTopFeedPending(bool pending)
{
    // Station -1 is the device level, the same place where PrintPageData looks; another station
    // index would hide the flag from it.
    SetProperty(f17id::TopFeedPending, pending ? 1 : 0, -1);
}

LONG CPtrF17LabelCtl::RotatePrint(LONG station, LONG rotation, LONG* ext)
{
    const LONG r = CPtrF17Ctl::RotatePrint(station, rotation, ext);
    // Only a rotation that the base accepted raises the flag. Other rotations, the return to
    // normal among them, leave it as it is.
    if (r == OPOS_SUCCESS && station == PTR_S_RECEIPT && (rotation == kRotateRight || rotation == kRotateLeft))
        SetTopFeedPending(true);
    return r;
}

LONG CPtrF17LabelCtl::GetRealtimeStatus(LONG* ext)
{
    // Built anew for each call around the addresses of the control's own pointers, so it uses the
    // parts in place at that moment.
    CPtrF17LabelStateRealtime realtime(&m_property, &m_rcmd, &m_io);
    return realtime.GetRealtimeStatus(ext);
}

LONG CPtrF17LabelCtl::PageModePrint(LONG control, LONG* ext)
{
    const LONG r = CPtrF17Ctl::PageModePrint(control, ext);
    if (r != OPOS_SUCCESS) return r;
    // Reached only when the base succeeded, so a failed call keeps the flag and both records.
    // Controls outside 1 to 4 change nothing here.
    if (control == 1 || control == 2) {
        SetTopFeedPending(true);
    } else if (control == 3 || control == 4) {
        m_property->SetPropertyString(f17id::LastRuledLine, u"", 0, 1);
        m_property->SetPropertyString(f17id::LastRectangle, u"", 0, 1);
        SetTopFeedPending(false);
    }
    return r;
}

}   // namespace posprinter
