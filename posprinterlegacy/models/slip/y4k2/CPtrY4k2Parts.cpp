/*
 * Builds the reset setting commands and holds the two steps that the controls and the preparation
 * parts share: fitting the property store to the printer's language, and taking the barcode
 * abilities from the slip. The store steers them: MemorySwitch gates the commands, ModelId goes
 * into the reset record, and CapCharacterSet decides whether the language is asked.
 */
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Parts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;
namespace pid = printerkit::pid;

namespace {

enum : LONG { kReceipt = 0, kSlip = 1, kDevice = -1 };
constexpr LONG kMultilingual = 11;
constexpr LONG kInfoLanguage = 13;

}   // namespace

// ---- commands 81 and 83

CStringEx CPtrHybridRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (id != CmdResetSettingQuery && id != CmdResetSetting)
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    CStringEx out;
    // With MemorySwitch 0 both commands come back as an empty string, so a caller must expect one.
    if (Value(pid::MemorySwitch, kDevice) == 0) return out;
    const auto append = [&out](std::initializer_list<BYTE> bytes) {
        for (BYTE b : bytes) out.push_back(static_cast<char>(b));
    };
    if (id == CmdResetSettingQuery) {
        append({0x1D, 0x49, 0x71});
        return out;
    }
    // The record has one byte for the model: id 15 goes out as 0F, in the first and the third
    // block.
    const BYTE model = static_cast<BYTE>(Value(pid::ModelId, kDevice) & 0xFF);
    append({0x1C, 0x7C, 0x7F, model, 0x01, 0xFE, 0x80, 0x00, 0x00});
    append({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42});
    append({0x1C, 0x7C, 0x7F, model, 0x02, 0xFD, 0x01, 0x00, 0x00});
    return out;
}

// ---- the slip barcode

std::vector<LONG> CPtrY4k2Barcode::WidthTable(LONG& base) const
{
    base = 1;
    return StandardTable();
}

// ---- shared steps

namespace hybrid {

LONG ApplyPrinterLanguage(printerkit::CPtrBaseProperty& property, CPtrCommonInfo& info, const LanguageRule& rule)
{
    // A store with CapCharacterSet 998 returns here, before the information object is asked for
    // the text.
    if (property.GetPropertyNumber(PIDXPtr_CapCharacterSet, kDevice, 1) != kMultilingual) return OPOS_SUCCESS;
    std::string language;
    const LONG rc = info.GetInfoString(kInfoLanguage, language);
    if (rc == OPOS_SUCCESS) ApplyLanguage(property, language, rule);
    return rc;
}

void DropSlipBarcodes(printerkit::CPtrBaseProperty& property, bool keepReceipt)
{
    const LONG slipBarcodeIds[] = {PIDXPtr_CapSlpBarCode, PIDXPtr_CapSlpLeft90, PIDXPtr_CapSlpRight90,
                                   stid::Barcode, stid::PageMax};
    for (LONG id : slipBarcodeIds)
        property.SetPropertyNumber(id, 0, kSlip, 1);
    property.SetPropertyString(PIDXPtr_SlpBarCodeRotationList, u"", kSlip, 1);
    // The line chars are read before the refresh and written back after it, since the refresh
    // works the line values out anew. When the receipt is not kept, the 0 is never written.
    const LONG receipt = keepReceipt ? property.GetPropertyNumber(PIDXPtr_RecLineChars, kReceipt, 1) : 0;
    const LONG slip = property.GetPropertyNumber(PIDXPtr_SlpLineChars, kSlip, 1);
    property.RefreshStationValues();
    if (keepReceipt) property.SetPropertyNumber(PIDXPtr_RecLineChars, receipt, kReceipt, 1);
    property.SetPropertyNumber(PIDXPtr_SlpLineChars, slip, kSlip, 1);
}

}   // namespace hybrid

}   // namespace posprinterlegacy
