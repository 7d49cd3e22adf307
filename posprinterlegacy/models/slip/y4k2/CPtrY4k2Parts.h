// The parts the hybrid slip family's controls build in place of the common ones (the device and
// slip states are CPtrY4k2State.h's): the command builders (the reset setting query, command 81
// GS I 0x71, and the reset, command 83: the setting record with the model id), the information
// objects (texts 9 to 13 only), the QV-N367's port part, the slip
// barcode builder and the shared printer's preparation parts. The steps the controls and the
// preparation parts share are free functions here.
#pragma once

#include "posprinterlegacy/graphics/CPtrBarcode.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrIO.h"

namespace posprinterlegacy {

// ---- command builders

// Commands 81 (1D 49 71) and 83 (the three setting blocks with mm the low byte of 0x10001), both
// only while 0x10007 is non-zero; every other command the common builder's.
class CPtrHybridRcmd : public CPtrCommonRcmd {
public:
    enum : LONG { CmdResetSettingQuery = 81, CmdResetSetting = 83 };
    using CPtrCommonRcmd::CPtrCommonRcmd;
    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
};

class CPtrY4k2Rcmd : public CPtrHybridRcmd {
public:
    using CPtrHybridRcmd::CPtrHybridRcmd;
};

class CPtrN367Rcmd : public CPtrHybridRcmd {
public:
    using CPtrHybridRcmd::CPtrHybridRcmd;
};

// ---- information

// The texts asked after the numbers are 9 to 13 (requests 3 to 7), only while 0x10000 is 2.
class CPtrHybridInfo : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;

protected:
    LONG TextRequests() const override { return 5; }
};

class CPtrY4k2Info : public CPtrHybridInfo {
public:
    using CPtrHybridInfo::CPtrHybridInfo;
};

class CPtrN367Info : public CPtrHybridInfo {
public:
    using CPtrHybridInfo::CPtrHybridInfo;
};

class CPtrN367IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
};

// ---- the slip barcode

// Every module width 1 to 6 of the common table, the widest that the requested width holds.
class CPtrY4k2Barcode : public CPtrBarcode80 {
public:
    using CPtrLinearBarcode<printerkit::CPtrBarcode80>::CPtrLinearBarcode;

protected:
    std::vector<LONG> WidthTable(LONG& base) const override;
};

// ---- the steps the controls and the preparation parts share

namespace hybrid {
// A Japanese printer's supported firmware level, and the firmware level from which the slip
// prints barcodes and sideways.
constexpr LONG kJapaneseFirmwareLevel = 73, kSlipBarcodeFirmware = 96;
constexpr LanguageRule kLanguageRule{kJapaneseFirmwareLevel};

// The printer's language (information text 13, trailing blanks dropped) on a multi-language
// model (CapCharacterSet 11): applied with the rule; nothing on another model. The text's read
// result, or 0 on another model.
LONG ApplyPrinterLanguage(printerkit::CPtrBaseProperty& property, CPtrCommonInfo& info, const LanguageRule& rule);

// A firmware below kSlipBarcodeFirmware: the slip loses its barcode and sideways capabilities,
// Barcode and PageMax and its barcode rotation list; the line values are worked out again with
// SlpLineChars (and RecLineChars where keepReceipt) kept.
void DropSlipBarcodes(printerkit::CPtrBaseProperty& property, bool keepReceipt);
}   // namespace hybrid

}   // namespace posprinterlegacy
