// The common control's property reads and writes by their tables (the state each id needs, its
// station, the store's or the printer state's answer), the real-time status, the claim's device
// check with its firmware warnings and code page, and the counting of printed output into the
// statistics counters.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/CPtrCommonStateRealtime.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <string>
#include <vector>

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

// The CapCharacterSet value at which VerifyDevice asks the printer for its font name and replaces
// the multi-byte code page; with another value the font is not read.
constexpr LONG kMultilingual = 11;
// The identification's numbers and text used here.
constexpr LONG kInfoFirmware = 7, kInfoFont = 13;

}   // namespace

// A fresh status from the printer, independent of what its automatic status said.
LONG CPtrCommonCtl::GetRealtimeStatus(LONG* code)
{
    *code = 0;
    // The check object lives for this one call and works on the control's own holders through
    // their addresses. The code is zeroed beforehand, so the caller has a defined value even if
    // the check fails.
    CPtrCommonStateRealtime realtime(&m_propertyHolder, &m_rcmdHolder, &m_ioHolder);
    return realtime.CheckRealtimeStatus(code);
}

LONG CPtrCommonCtl::CodePageOfFont(const std::string& fontName) { return LanguageCodePage(fontName); }

// The lenient check: a missing property store or information object, an InfoKind of 0 and a failed
// read all pass as success with *ext 0. A refusal can come only from CompareIdentity.
// VerifyDevice, by contrast, reports a missing information object or a failed read.
LONG CPtrCommonCtl::CheckPrinterIdentity(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_info || m_ptrProperty->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    // The read's extended code goes into a local and is dropped, because a failed read counts as
    // success here and must not leave a code in *ext.
    LONG readExt = 0;
    if (m_info->ReadInfo(&readExt) != OPOS_SUCCESS) return OPOS_SUCCESS;
    return m_info->CompareIdentity(m_ptrProperty->GetPropertyNumber(pid::ModelId, -1, 1),
                                   RefusesUnsupported() ? CPtrCommonInfo::NumberEight::Refused
                                                        : CPtrCommonInfo::NumberEight::Ignored,
                                   ext);
}

// The common control selects no other model (*modelIndex -1); a model family's may.
LONG CPtrCommonCtl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *ext = 0;
    *modelIndex = -1;
    // InfoKind 0 turns the whole check off, so it is tested before m_info: such a printer passes
    // without an information object.
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) return notAvailable(ext);
    LONG rc = m_info->ReadInfo(ext);
    // A failed read or a refused identity returns before the firmware notices and the code page
    // change, so a refused device leaves the store's code page as it was.
    if (rc != OPOS_SUCCESS) return rc;
    rc = m_info->CompareIdentity(m_ptrProperty->GetPropertyNumber(pid::ModelId, -1, 1),
                                 CPtrCommonInfo::NumberEight::Refused, ext);
    if (rc != OPOS_SUCCESS) return rc;
    LONG value = 0;
    // Another firmware only warns.
    rc = m_info->GetInfoNumber(kInfoFirmware, &value);
    // A firmware number that cannot be read gives no notice. With a supported value of 105, a
    // reading of 110 gives the newer notice, 100 the older one and 105 none. What the notices
    // return is ignored, so neither stops the check.
    if (rc == OPOS_SUCCESS) {
        const LONG supported = m_ptrProperty->GetPropertyNumber(pid::FirmwareVersion, -1, 1);
        if (value > supported) WarnFirmwareNewer();
        if (value < supported) WarnFirmwareOlder();
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapCharacterSet, -1, 1) == kMultilingual) {
        std::string font;
        rc = m_info->GetInfoString(kInfoFont, font);
        // The code page is replaced only after the font name was read; a failed read keeps the
        // page the store already has.
        if (rc == OPOS_SUCCESS) m_ptrProperty->ReplaceMultiByteCodePage(CodePageOfFont(font));
    }
    // This is the result of the last information read: the font's when CapCharacterSet is 11,
    // otherwise the firmware number's. The font read overwrites the firmware read's result.
    return rc;
}

LONG CPtrCommonCtl::WarnFirmwareNewer() { return printerkit::ShowFirmwareNewerNotice(m_options.get()); }

LONG CPtrCommonCtl::WarnFirmwareOlder() { return printerkit::ShowFirmwareOlderNotice(m_options.get()); }

void CPtrCommonCtl::SetSlipPrintSide(LONG value)
{
    // The last argument 1 marks the control's own access, as elsewhere here; reads and writes made
    // for the application through the tables pass 0.
    if (m_ptrProperty)
        m_ptrProperty->SetPropertyNumber(PIDXPtr_SlpPrintSide, value, printerkit::kIndexSlip, 1);
}

void CPtrCommonCtl::SaveStatistics()
{
    if (m_statistics) m_statistics->ExitStatistics();
}

// Writes a finished record straight to the statistics object, with the counters chosen by station.
// Cuts and stamps count for the receipt alone and the journal has no line feed counter, so those
// fields are ignored for other stations. Barcodes are not counted on this path;
// CountOutputStatistics does that.
void CPtrCommonCtl::CountPrintedStatistics(LONG stationIndex, const printerkit::PTR_STATS_INFO& record)
{
    if (!m_statistics) return;
    struct Count {
        LONG counter, amount;
    };
    std::vector<Count> counts;
    switch (stationIndex) {
    case printerkit::kIndexReceipt:
        counts = {{statid::ReceiptCharacterPrintedCount, record.Characters},
                  {statid::ReceiptLineFeedCount, record.LineFeeds},
                  {statid::ReceiptLinePrintedCount, record.Lines},
                  {statid::PaperCutCount, record.Cuts},
                  {statid::StampFiredCount, record.Stamps}};
        break;
    case printerkit::kIndexSlip:
        counts = {{statid::SlipCharacterPrintedCount, record.Characters},
                  {statid::SlipLineFeedCount, record.LineFeeds},
                  {statid::SlipLinePrintedCount, record.Lines}};
        break;
    case printerkit::kIndexJournal:
        counts = {{statid::JournalCharacterPrintedCount, record.Characters},
                  {statid::JournalLinePrintedCount, record.Lines}};
        break;
    // An unknown station returns before the loop, so no counter is touched.
    default: return;
    }
    // Amounts of 0 are passed on too; nothing filters them out here.
    for (const Count& c : counts) m_statistics->SetValue(c.counter, c.amount);
}

// The journal and any other station count nothing, not even the barcode.
void CPtrCommonCtl::CountOutputStatistics(LONG stationIndex, LONG kind, const printerkit::PTR_STATS_INFO& record)
{
    // The three counter ids are picked first, so the counting below is written once for both
    // stations.
    LONG characters = 0, feeds = 0, lines = 0;
    if (stationIndex == printerkit::kIndexReceipt) {
        characters = statid::ReceiptCharacterPrintedCount, feeds = statid::ReceiptLineFeedCount,
        lines = statid::ReceiptLinePrintedCount;
    } else if (stationIndex == printerkit::kIndexSlip) {
        characters = statid::SlipCharacterPrintedCount, feeds = statid::SlipLineFeedCount,
        lines = statid::SlipLinePrintedCount;
    } else {
        // Returning here, rather than leaving the ids at 0, also skips the barcode count at the
        // end.
        return;
    }
    CountStatistic(characters, record.Characters);
    CountStatistic(feeds, record.LineFeeds);
    CountStatistic(lines, record.Lines);
    // Kind 1 is the barcode: BitmapRecord sets Barcodes to 1 for that kind alone, and any other
    // kind leaves the barcode counter untouched.
    if (kind == 1) CountStatistic(statid::BarcodePrintedCount, record.Barcodes);
}

// Estimates how much text a printed image is worth in cells of the given font. A barcode (kind 1)
// 400 wide and 100 high with its text on, in a 12 by 24 cell, has h = 124. That gives 124 / 24 = 5
// lines and line feeds, and 124 * 400 / (24 * 12) = 172 characters.
printerkit::PTR_STATS_INFO CPtrCommonCtl::BitmapRecord(LONG kind, LONG width, LONG height, LONG textFlag,
                                                     LONG charWidth, LONG charHeight, LONG charType)
{
    // The braces zero the whole record, so fields not set below, such as cuts and stamps, count
    // nothing.
    printerkit::PTR_STATS_INFO record{};
    // A double-byte font's cell holds two characters; an odd width gains one first.
    const LONG w = charType == 2 ? (charWidth + 1) / 2 : charWidth;
    // A barcode with its text on is one character cell taller: 100 becomes 124 with a cell height
    // of 24. For other kinds the text flag has no effect.
    const LONG h = kind == 1 && textFlag == 1 ? height + charHeight : height;
    // A font without height or width measures nothing.
    if (charHeight > 0 && w > 0) {
        // Whole lines only, rounded down: an image 20 high in a 24-high cell counts 0 lines,
        // though it can still count characters below.
        record.LineFeeds = record.Lines = h / charHeight;
        // Characters are area divided by cell area, not lines times columns: the 400 by 124
        // example gives 172, where 5 lines of 33 columns would give 165. The products are taken in
        // long long because height times width can exceed a 32-bit LONG.
        record.Characters =
            static_cast<LONG>((static_cast<long long>(h) * width) / (static_cast<long long>(charHeight) * w));
    }
    // Outside the metrics test on purpose of the count: a barcode counts as one even when the font
    // measures nothing.
    if (kind == 1) record.Barcodes = 1;
    return record;
}

// Fills the caller's record and touches no counter itself. Without a property store the metrics
// stay 0, so the record holds no lines or characters, just the barcode for kind 1. The answer is 1
// in every case.
LONG CPtrCommonCtl::CountBitmapStatistics(LONG stationIndex, LONG kind, LONG width, LONG height, LONG textFlag,
                                          printerkit::PTR_STATS_INFO* record)
{
    LONG charWidth = 0, charHeight = 0, charType = 0;
    if (m_ptrProperty) {
        // The metrics of font 0, the station's font put back afterwards.
        const LONG font = m_ptrProperty->GetPropertyNumber(stid::FontIndex, stationIndex, 1);
        // The cell metrics are read for the font selected at the station, so the switch must come
        // before the three reads and the restore after them. A return added in between would leave
        // the station on font 0.
        m_ptrProperty->SetPropertyNumber(stid::FontIndex, 0, stationIndex, 1);
        charWidth = m_ptrProperty->GetPropertyNumber(stid::FontCellWidth, stationIndex, 1);
        charHeight = m_ptrProperty->GetPropertyNumber(stid::FontCellHeight, stationIndex, 1);
        charType = m_ptrProperty->GetPropertyNumber(stid::FontCharType, stationIndex, 1);
        m_ptrProperty->SetPropertyNumber(stid::FontIndex, font, stationIndex, 1);
    }
    *record = BitmapRecord(kind, width, height, textFlag, charWidth, charHeight, charType);
    return 1;
}

namespace {

// PowerState unknown.
constexpr LONG kPowerUnknown = 2000;

// What a property read needs of the device, and what it answers.
enum class Need { None, Claimed, Enabled };
// Chosen per row and carried out in GetPropertyNumber. Cartridge is handled there ahead of the
// row's need and capability; Value is the default branch.
enum class Answer {
    Value,       // the application's read at the row's station
    Power,       // PowerState: the stored value only while notified and enabled
    Item,        // 1 when the row's state item of the station is set
    Cartridge,   // the station's cartridge state by its ink items
};
// Used as a station by the tables and CopyProperties; the control's internal reads of printer-wide
// values mostly pass -1 instead.
constexpr LONG kWide = -2;   // the printer-wide value
constexpr LONG kCartridgeUnknown = 0x10000000;

// One inclusive range of ids sharing the same treatment; a single id has first equal to last. The
// capability is read at the row's own station, and item matters for Answer::Item alone. For
// example, 8024 needs an enabled device and a non-zero PIDXPtr_CapSlpEmptySensor at the slip, then
// answers 1 if item 38 is set.
struct NumberRow {
    LONG first, last;
    Need need;
    LONG cap;   // a station capability (internal) that must be non-zero, 0 for none
    LONG station;
    Answer answer;
    LONG item;
};

// The number properties an application reads, first match; an id of no row answers 0.
constexpr NumberRow kNumberRows[] = {
    {1, 1, Need::None, 0, kWide, Answer::Value, 0},
    {3, 3, Need::Claimed, 0, kWide, Answer::Value, 0},
    {4, 9, Need::None, 0, kWide, Answer::Value, 0},
    {11, 11, Need::None, 0, kWide, Answer::Value, 0},
    {13, 13, Need::None, 0, kWide, Answer::Value, 0},
    {14, 14, Need::None, 0, -1, Answer::Power, 0},
    {501, 505, Need::None, 0, kWide, Answer::Value, 0},
    {8501, 8504, Need::None, 0, kWide, Answer::Value, 0},
    {8001, 8001, Need::None, 0, kWide, Answer::Value, 0},
    {8002, 8002, Need::Enabled, 0, kWide, Answer::Value, 0},
    {8003, 8003, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 10},
    {8004, 8005, Need::None, 0, kWide, Answer::Value, 0},
    {8006, 8006, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Item, 11},
    {8007, 8011, Need::Enabled, printerkit::pid::CapJrnPresent, printerkit::kIndexJournal, Answer::Value, 0},
    {8012, 8012, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Item, 12},
    {8013, 8013, Need::None, 0, kWide, Answer::Value, 0},
    {8014, 8014, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 11},
    {8015, 8020, Need::Enabled, printerkit::stid::CapPresent, printerkit::kIndexReceipt, Answer::Value, 0},
    {8021, 8021, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 12},
    {8022, 8023, Need::Enabled, printerkit::stid::CapPresent, printerkit::kIndexReceipt, Answer::Value, 0},
    {8024, 8024, Need::Enabled, PIDXPtr_CapSlpEmptySensor, printerkit::kIndexSlip, Answer::Item, 38},
    {8025, 8031, Need::Enabled, printerkit::pid::CapSlpPresent, printerkit::kIndexSlip, Answer::Value, 0},
    {8032, 8032, Need::Enabled, PIDXPtr_CapSlpNearEndSensor, printerkit::kIndexSlip, Answer::Item, 12},
    {8033, 8034, Need::Enabled, printerkit::pid::CapSlpPresent, printerkit::kIndexSlip, Answer::Value, 0},
    {8035, 8037, Need::None, 0, kWide, Answer::Value, 0},
    {8038, 8038, Need::None, 0, printerkit::kIndexJournal, Answer::Cartridge, 0},
    {8039, 8039, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8040, 8040, Need::None, 0, printerkit::kIndexReceipt, Answer::Cartridge, 0},
    {8041, 8041, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8042, 8042, Need::Enabled, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8043, 8043, Need::None, 0, printerkit::kIndexSlip, Answer::Cartridge, 0},
    {8044, 8044, Need::Enabled, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8045, 8050, Need::None, 0, kWide, Answer::Value, 0},
    {8505, 8514, Need::None, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8515, 8531, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8532, 8547, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8548, 8549, Need::None, 0, kWide, Answer::Value, 0},
    {8550, 8551, Need::None, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8552, 8554, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8555, 8557, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8558, 8559, Need::None, 0, kWide, Answer::Value, 0},
    {8560, 8560, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8561, 8561, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
};

// Scans the table in order, so if ranges ever overlap the earlier row wins. Id 8009 finds the row
// 8007 to 8011, read at the journal; id 10 lies in a gap and gives null. The pointer refers to the
// constant table and needs no freeing.
const NumberRow* numberRowOf(LONG id)
{
    for (const NumberRow& r : kNumberRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// What a property write needs and does, first match; an id of no row is refused with 106.
enum class Write {
    // Has no case of its own in SetPropertyNumber: it falls to the default and on to the common
    // store at the end.
    Store,          // the application's write at the row's station
    Enabling,       // SetDeviceEnabled
    Nothing,        // the service object keeps it
    WhileDisabled,  // refused with 106 while enabled, else stored
    IdleStatus,     // stored; a non-zero value on an idle printer queues the idle status
    LetterQuality,  // SetLetterQuality
    BarcodeStation, // stored only when a station prints barcodes, else 106/10009
};

// Ids that can be read but have no row here are read-only to the application: 8028 is covered by
// the read range 8025 to 8031, but the write rows go from 8026-8027 to 8029, so writing it is
// refused.
struct WriteRow {
    LONG first, last;
    Need need;
    LONG station;
    Write write;
};

// The printer-wide values are written printer-wide, where the reads find them.
constexpr WriteRow kWriteRows[] = {
    {3, 3, Need::Claimed, kWide, Write::Enabling},
    {4, 4, Need::None, kWide, Write::Nothing},
    {11, 11, Need::None, kWide, Write::Store},
    {13, 13, Need::None, kWide, Write::WhileDisabled},
    {8001, 8001, Need::None, kWide, Write::Store},
    {8002, 8002, Need::Enabled, kWide, Write::Store},
    {8005, 8005, Need::None, kWide, Write::IdleStatus},
    {8007, 8007, Need::Enabled, printerkit::kIndexJournal, Write::LetterQuality},
    {8008, 8010, Need::Enabled, printerkit::kIndexJournal, Write::Store},
    {8013, 8013, Need::None, kWide, Write::Store},
    {8015, 8015, Need::Enabled, printerkit::kIndexReceipt, Write::LetterQuality},
    {8016, 8018, Need::Enabled, printerkit::kIndexReceipt, Write::Store},
    {8025, 8025, Need::Enabled, printerkit::kIndexSlip, Write::LetterQuality},
    {8026, 8027, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8029, 8029, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8036, 8036, Need::None, kWide, Write::BarcodeStation},
    {8037, 8037, Need::None, kWide, Write::WhileDisabled},
    {8039, 8039, Need::Enabled, printerkit::kIndexJournal, Write::Store},
    {8041, 8041, Need::Enabled, printerkit::kIndexReceipt, Write::Store},
    {8044, 8044, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8045, 8045, Need::None, kWide, Write::Store},
    {8047, 8050, Need::None, kWide, Write::Store},
};

// Null means the id may not be written, which SetPropertyNumber turns into a refusal.
const WriteRow* writeRowOf(LONG id)
{
    for (const WriteRow& r : kWriteRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// The text properties an application reads and the station each is read at.
struct TextRow {
    LONG first, last, station;
};
constexpr TextRow kTextRows[] = {
    {1000001, 1000004, kWide},
    {1008001, 1008001, kWide},
    {1008002, 1008002, printerkit::kIndexJournal},
    {1008003, 1008003, printerkit::kIndexReceipt},
    {1008004, 1008004, printerkit::kIndexSlip},
    {1008005, 1008006, kWide},
    {1008007, 1008007, printerkit::kIndexReceipt},
    {1008008, 1008008, printerkit::kIndexSlip},
    {1008009, 1008009, printerkit::kIndexReceipt},
    {1008010, 1008010, printerkit::kIndexSlip},
    {1008011, 1008012, kWide},
};

// The flags add up: Enabled also asks for open and claimed, and Claimed also asks for open.
// CheckState gets the whole set, so one call covers every stage the row depends on.
LONG checkFlags(Need need)
{
    switch (need) {
    case Need::None: return posshared::kMustBeOpen;
    case Need::Claimed: return posshared::kMustBeOpen | posshared::kMustBeClaimed;
    case Need::Enabled: return posshared::kMustBeOpen | posshared::kMustBeClaimed | posshared::kMustBeEnabled;
    }
    return posshared::kMustBeOpen;
}

}   // namespace

// The control keeps ownership; the pointer is null while there is no printer property store.
CPtrCommonProperty* CPtrCommonCtl::GetProperty() const { return m_ptrProperty.get(); }
// The application's settings, as stored (the printer-wide values, where this store keeps them).
void CPtrCommonCtl::CopyProperties(CPtrCommonProperty* from)
{
    if (!from || !m_ptrProperty) return;
    // These go directly from store to store, past the checks of SetPropertyNumber. So 4 is copied
    // although an application write of it stores nothing, and 13 is copied even if the device is
    // enabled.
    for (LONG id : {11, 4, 13, 8001, 8005, 8013, 8036})
        m_ptrProperty->SetPropertyNumber(id, from->GetPropertyNumber(id, kWide, 1), kWide, 1);
}

// A read whose requirement fails answers 0 and leaves the result codes.
LONG CPtrCommonCtl::GetPropertyNumber(LONG index)
{
    // Without a printer property store the general one answers, with no table or state check; with
    // neither, the answer is 0.
    if (!m_ptrProperty) return m_property ? m_property->GetPropertyNumber(index) : 0;
    const NumberRow* row = numberRowOf(index);
    if (!row) return 0;
    // Must come before the checks below: those answer 0 on failure, and 0 is a real cartridge
    // state. CartridgeState makes its own check and answers unknown instead, so Need::None in
    // these rows does not mean that no state is needed.
    if (row->answer == Answer::Cartridge) return CartridgeState(row->station);
    if (CheckState(checkFlags(row->need)) != OPOS_SUCCESS) return 0;
    // A station that lacks the capability reads as 0, whatever the store holds. A cap of 0 in the
    // row skips the test.
    if (row->cap != 0 && m_ptrProperty->GetPropertyNumber(row->cap, row->station, 1) == 0) return 0;
    switch (row->answer) {
    case Answer::Power:
        // The stored power state counts only with notification on and the device enabled;
        // otherwise the answer is 2000.
        if (m_ptrProperty->GetPropertyNumber(PIDX_PowerNotify, -1, 1) == 1 &&
            m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0)
            return m_ptrProperty->GetPropertyNumber(PIDX_PowerState, -1, 1);
        return kPowerUnknown;
    // Reduces the state's answer to 1 or 0; anything but exactly 1 reads as not set.
    case Answer::Item: return IsStateItem(row->item, row->station) == 1 ? 1 : 0;
    default: return m_ptrProperty->GetPropertyNumber(index, row->station, 0);
    }
}

// Not claimed and enabled, or not asked for: unknown. Otherwise the first ink item set decides.
LONG CPtrCommonCtl::CartridgeState(LONG station)
{
    // Uses m_ptrProperty without testing it; GetPropertyNumber has ruled out null before calling.
    if (CheckState(checkFlags(Need::Enabled)) != OPOS_SUCCESS ||
        m_ptrProperty->GetPropertyNumber(PIDXPtr_CartridgeNotify, -1, 1) == 0)
        return kCartridgeUnknown;
    // The order is the priority, and the states do not rise with it. If items 29 and 27 are both
    // set, the answer is 1 and not 4, because 29 is tested first. Reordering the pairs changes
    // what is reported when several are set.
    static constexpr struct {
        LONG item, state;
    } kInk[] = {{28, 0}, {29, 1}, {26, 2}, {30, 8}, {27, 4}};
    for (const auto& ink : kInk)
        if (IsStateItem(ink.item, station) == 1) return ink.state;
    return kCartridgeUnknown;
}

// Without a state object no item is set, so item properties read 0 and the cartridge state is
// unknown.
LONG CPtrCommonCtl::IsStateItem(LONG item, LONG station)
{
    return m_state ? m_state->IsState(item, station) : 0;
}

std::u16string CPtrCommonCtl::GetPropertyString(LONG index)
{
    if (!m_ptrProperty) {
        return m_property ? m_property->GetPropertyString(index) : std::u16string();
    }
    // Text reads make no state check; the row only supplies the station.
    for (const TextRow& r : kTextRows)
        if (index >= r.first && index <= r.last) return m_ptrProperty->GetPropertyString(index, r.station, 0);
    // An id of no row gets this fixed text rather than an empty string, and the result codes stay
    // as they are.
    return u"[Error]";
}

// Writes to m_ptrProperty without testing it, so it may be called only once that is known to be
// set, as both setters ensure by returning earlier.
void CPtrCommonCtl::refuse(LONG resultCode, LONG extended)
{
    m_ptrProperty->SetPropertyNumber(PIDX_ResultCodeExtended, extended, -1, 1);
    m_ptrProperty->SetPropertyNumber(PIDX_ResultCode, resultCode, -1, 1);
}

// A write whose requirement fails stores what CheckState gave; an application write leaves the
// result codes to the store.
void CPtrCommonCtl::SetPropertyNumber(LONG index, LONG value)
{
    // Tested even though the printer store may be the one written: without m_property every write
    // is dropped silently, while reads can still use the printer store.
    if (!m_property) return;
    if (!m_ptrProperty) {
        // Enabling goes through SetDeviceEnabled in both modes, and here it returns before the
        // result codes are reset, so whatever that call left in them stays.
        if (index == PIDX_DeviceEnabled) {
            SetDeviceEnabled(value);
            return;
        }
        m_property->SetPropertyNumber(index, value);
        m_property->SetPropertyNumber(PIDX_ResultCode, OPOS_SUCCESS);
        m_property->SetPropertyNumber(PIDX_ResultCodeExtended, 0);
        return;
    }
    const WriteRow* row = writeRowOf(index);
    if (!row) {
        refuse(OPOS_E_ILLEGAL, 0);
        return;
    }
    // Returns ahead of the state check, so this write is ignored without a refusal and without
    // changing the result codes.
    if (row->write == Write::Nothing) return;
    const LONG state = CheckState(checkFlags(row->need));
    if (state != OPOS_SUCCESS) {
        // The code from CheckState itself becomes the result code, so the application can tell the
        // failed requirement, with an extended code of 0.
        refuse(state, 0);
        return;
    }
    switch (row->write) {
    case Write::Enabling: SetDeviceEnabled(value); return;
    case Write::WhileDisabled:
        // While the device is disabled the case breaks out to the common store below.
        if (m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0) {
            refuse(OPOS_E_ILLEGAL, 0);
            return;
        }
        break;
    case Write::LetterQuality: SetLetterQuality(index, value); return;
    case Write::BarcodeStation:
        // Without a barcode station the extended code tells a missing capability apart from the
        // other refusals, which carry 0.
        if (m_ptrProperty->HasBarcodeStation() == 0) {
            refuse(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            return;
        }
        break;
    default: break;
    }
    // Reached by Store, WhileDisabled, IdleStatus and BarcodeStation once their conditions hold.
    // The value is stored before the idle event is queued, so the setting is already in place by
    // then.
    m_ptrProperty->SetPropertyNumber(index, value, row->station, 0);
    // The idle printer's status update, queued only while enabled.
    if (row->write == Write::IdleStatus && value != 0 && m_ptrProperty->GetPropertyNumber(PIDX_State, -1, 1) == 2 &&
        m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0 && m_events)
        m_events->QueueEvent(printerkit::COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

void CPtrCommonCtl::SetLetterQuality(LONG index, LONG value)
{
    // Repeats the stations of the three LetterQuality rows in the write table. A new row of that
    // kind needs its id added here too; otherwise the station stays -3 and the write is dropped
    // without a refusal.
    const LONG station = index == 8007   ? printerkit::kIndexJournal
                         : index == 8015 ? printerkit::kIndexReceipt
                         : index == 8025 ? printerkit::kIndexSlip
                                         : -3;
    if (station != -3) m_ptrProperty->SetPropertyNumber(index, value, station, 0);
}

// Only the page-mode print area is written.
void CPtrCommonCtl::SetPropertyString(LONG index, const std::u16string& value)
{
    if (!m_property) return;
    if (!m_ptrProperty) {
        // The general store takes any text id, and the result codes are then reset to success.
        m_property->SetPropertyString(index, value);
        m_property->SetPropertyNumber(PIDX_ResultCode, OPOS_SUCCESS);
        m_property->SetPropertyNumber(PIDX_ResultCodeExtended, 0);
        return;
    }
    // Stored printer-wide with no state check, so it can be set before the device is claimed or
    // enabled. Every other text id is refused below.
    if (index == PIDXPtr_PageModePrintArea) {
        m_ptrProperty->SetPropertyString(index, value, kWide, 0);
        return;
    }
    refuse(OPOS_E_ILLEGAL, 0);
}

}   // namespace posprinterlegacy
