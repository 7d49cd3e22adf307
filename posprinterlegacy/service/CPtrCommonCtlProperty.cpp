// The common control's real-time status, the claim's device check with its firmware warnings
// and code page, and the counting of printed output into the statistics counters.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "posprinterlegacy/models/common/LanguageCodePage.h"
#include "posprinterlegacy/output/CPtrCommonStateRealtime.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>
#include <vector>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

// Maker values: what the printer identifies (0 none), the model id it must report, the
// firmware version this service supports; the station's current font and its metrics.
constexpr LONG kDeviceIdType = 0x10000, kDeviceId = 0x10001, kSupportedFirmware = 0x1000A;
constexpr LONG kCurrentFont = 0x80000, kCharWidth = 0x100000, kCharHeight = 0x100001, kCharType = 0x100002;
constexpr LONG kCapCharacterSet = 8548, kMultilingual = 11, kSlpPrintSide = 8042;
constexpr LONG kOptionFirmVersion = 4;
constexpr LONG kExWrongDevice = 10003;
// The identification's numbers and text used here.
constexpr LONG kInfoModel = 1, kInfoFirmware = 7, kInfoUnsupported = 8, kInfoFont = 13;

// The statistics counters, 0x20000 plus their place.
enum : LONG {
    kBarcodePrinted = 0x20002,
    kJournalCharacters = 0x20005,
    kJournalLines = 0x20006,
    kPaperCuts = 0x20009,
    kReceiptCharacters = 0x2000E,
    kReceiptLineFeeds = 0x20010,
    kReceiptLines = 0x20011,
    kSlipCharacters = 0x20012,
    kSlipLineFeeds = 0x20014,
    kSlipLines = 0x20015,
    kStampsFired = 0x20016,
};

constexpr char16_t kFirmwareNewerText[] =
    u"The firmware version is newer than the supported version.\nOperation should continue correctly "
    u"however it is not guaranteed.\nThe message may be eliminated through Device Specific settings via the "
    u"DeviceSetupTool utility.";
constexpr char16_t kFirmwareOlderText[] =
    u"The firmware version is too old. Device may not operate correctly.\nThe error may be eliminated "
    u"through Device Specific settings via the DeviceSetupTool utility.";

}   // namespace

// A fresh status from the printer, independent of what its automatic status said.
LONG CPtrCommonCtl::GetRealtimeStatus(LONG* code)
{
    *code = 0;
    CPtrCommonStateRealtime realtime(&m_propertyHolder, &m_rcmdHolder, &m_ioHolder);
    return realtime.CheckRealtimeStatus(code);
}

LONG CPtrCommonCtl::CodePageOfFont(const std::string& fontName) { return LanguageCodePage(fontName); }

// The common control selects no other model (*modelIndex -1); a model family's may.
LONG CPtrCommonCtl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *ext = 0;
    *modelIndex = -1;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(kDeviceIdType, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) return notAvailable(ext);
    LONG rc = m_info->ReadInfo(ext);
    if (rc != OPOS_SUCCESS) return rc;
    LONG value = 0;
    if (m_info->GetInfoNumber(kInfoUnsupported, &value) == OPOS_SUCCESS && value != 0) {
        *ext = kExWrongDevice;
        return OPOS_E_ILLEGAL;
    }
    if (m_info->GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS &&
        value != m_ptrProperty->GetPropertyNumber(kDeviceId, -1, 1)) {
        *ext = kExWrongDevice;
        return OPOS_E_ILLEGAL;
    }
    // Another firmware only warns.
    rc = m_info->GetInfoNumber(kInfoFirmware, &value);
    if (rc == OPOS_SUCCESS) {
        const LONG supported = m_ptrProperty->GetPropertyNumber(kSupportedFirmware, -1, 1);
        if (value > supported) WarnFirmwareNewer();
        if (value < supported) WarnFirmwareOlder();
    }
    if (m_ptrProperty->GetPropertyNumber(kCapCharacterSet, -1, 1) == kMultilingual) {
        std::string font;
        rc = m_info->GetInfoString(kInfoFont, font);
        if (rc == OPOS_SUCCESS) m_ptrProperty->ReplaceMultiByteCodePage(CodePageOfFont(font));
    }
    return rc;
}

LONG CPtrCommonCtl::WarnFirmwareNewer()
{
    LONG quiet = -1;
    if (m_options) m_options->GetOption(kOptionFirmVersion, &quiet);
    if (quiet != 1) AfxMessageBox(kFirmwareNewerText, MB_OK | MB_ICONINFORMATION);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::WarnFirmwareOlder()
{
    LONG quiet = -1;
    if (m_options) m_options->GetOption(kOptionFirmVersion, &quiet);
    if (quiet == 1) return OPOS_SUCCESS;
    AfxMessageBox(kFirmwareOlderText, MB_OK | MB_ICONWARNING);
    return OPOS_E_ILLEGAL;
}

void CPtrCommonCtl::SetSlipPrintSide(LONG value)
{
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(kSlpPrintSide, value, printerkit::kIndexSlip, 1);
}

void CPtrCommonCtl::SaveStatistics()
{
    if (m_statistics) m_statistics->ExitStatistics();
}

void CPtrCommonCtl::CountPrintedStatistics(LONG stationIndex, const printerkit::PTR_STATS_INFO& record)
{
    if (!m_statistics) return;
    struct Count {
        LONG counter, amount;
    };
    std::vector<Count> counts;
    switch (stationIndex) {
    case printerkit::kIndexReceipt:
        counts = {{kReceiptCharacters, record.Characters}, {kReceiptLineFeeds, record.LineFeeds},
                  {kReceiptLines, record.Lines},           {kPaperCuts, record.Cuts},
                  {kStampsFired, record.Stamps}};
        break;
    case printerkit::kIndexSlip:
        counts = {{kSlipCharacters, record.Characters}, {kSlipLineFeeds, record.LineFeeds}, {kSlipLines, record.Lines}};
        break;
    case printerkit::kIndexJournal:
        counts = {{kJournalCharacters, record.Characters}, {kJournalLines, record.Lines}};
        break;
    default: return;
    }
    for (const Count& c : counts) m_statistics->SetValue(c.counter, c.amount);
}

// The journal and any other station count nothing, not even the barcode.
void CPtrCommonCtl::CountOutputStatistics(LONG stationIndex, LONG kind, const printerkit::PTR_STATS_INFO& record)
{
    LONG characters = 0, feeds = 0, lines = 0;
    if (stationIndex == printerkit::kIndexReceipt) {
        characters = kReceiptCharacters, feeds = kReceiptLineFeeds, lines = kReceiptLines;
    } else if (stationIndex == printerkit::kIndexSlip) {
        characters = kSlipCharacters, feeds = kSlipLineFeeds, lines = kSlipLines;
    } else {
        return;
    }
    CountStatistic(characters, record.Characters);
    CountStatistic(feeds, record.LineFeeds);
    CountStatistic(lines, record.Lines);
    if (kind == 1) CountStatistic(kBarcodePrinted, record.Barcodes);
}

printerkit::PTR_STATS_INFO CPtrCommonCtl::BitmapRecord(LONG kind, LONG width, LONG height, LONG textFlag,
                                                     LONG charWidth, LONG charHeight, LONG charType)
{
    printerkit::PTR_STATS_INFO record{};
    // A double-byte font's cell holds two characters; an odd width gains one first.
    const LONG w = charType == 2 ? (charWidth + 1) / 2 : charWidth;
    const LONG h = kind == 1 && textFlag == 1 ? height + charHeight : height;
    // A font without height or width measures nothing.
    if (charHeight > 0 && w > 0) {
        record.LineFeeds = record.Lines = h / charHeight;
        record.Characters =
            static_cast<LONG>((static_cast<long long>(h) * width) / (static_cast<long long>(charHeight) * w));
    }
    if (kind == 1) record.Barcodes = 1;
    return record;
}

LONG CPtrCommonCtl::CountBitmapStatistics(LONG stationIndex, LONG kind, LONG width, LONG height, LONG textFlag,
                                          printerkit::PTR_STATS_INFO* record)
{
    LONG charWidth = 0, charHeight = 0, charType = 0;
    if (m_ptrProperty) {
        // The metrics of font 0, the station's font put back afterwards.
        const LONG font = m_ptrProperty->GetPropertyNumber(kCurrentFont, stationIndex, 1);
        m_ptrProperty->SetPropertyNumber(kCurrentFont, 0, stationIndex, 1);
        charWidth = m_ptrProperty->GetPropertyNumber(kCharWidth, stationIndex, 1);
        charHeight = m_ptrProperty->GetPropertyNumber(kCharHeight, stationIndex, 1);
        charType = m_ptrProperty->GetPropertyNumber(kCharType, stationIndex, 1);
        m_ptrProperty->SetPropertyNumber(kCurrentFont, font, stationIndex, 1);
    }
    *record = BitmapRecord(kind, width, height, textFlag, charWidth, charHeight, charType);
    return 1;
}

}   // namespace posprinterlegacy
