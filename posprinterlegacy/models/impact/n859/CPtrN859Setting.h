// The setting part of the ZJ-N859 impact printer: the inkjet printers' sequences (models/shared's
// CPtrFamilySetting) with the family's differences. The print station ESC c 0 (51, with 51) leads
// every set that sends anything, a set of changes too, and a station change adds no command of its
// own (the setting station 52 still goes in front of the changes when the spacing changed or the
// station did); no page layout and no colour; the line start is ESC d 1 (28 with 1). The port part
// and every station's transactions of the family build with it.
//
// CPtrN859Info, the family's information: the numbers (1 to 7), then, where 0x10000 is 2, one
// query of four texts (GS I 0x41, 0x42, 0x43, 0x45: texts 9, 10, 11 and 13); number 8 is not
// asked. No answer within 5000 ms, or an answer that cannot be read: 106 with 10007.
//
// CPtrN859Text, the family's text part: a feed by map-mode units counts as line feeds too, the
// dots fed in the station's whole lines (0x100001 dots each) rounded up, as ESC d feeds them.
#pragma once

#include "posprinterlegacy/models/shared/CPtrFamilySetting.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrIO.h"
#include "posprinterlegacy/output/CPtrText.h"
#include "posprinterlegacy/output/CPtrTransaction.h"

namespace posprinterlegacy {

class CPtrN859Setting : public CPtrFamilySetting {
public:
    static const SettingDifferences kDifferences;

    CPtrN859Setting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder)
        : CPtrFamilySetting(propertyHolder, rcmdHolder, kDifferences)
    {}
};

class CPtrN859IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

class CPtrN859Transaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

class CPtrN859Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    LONG ReadPrinterInfo(LONG* ext) override;

protected:
    bool AsksText(LONG index) const override { return index != 3 && index != 5; }
};

class CPtrN859Text : public CPtrText {
public:
    using CPtrText::CPtrText;
    void CountFedDots(LONG station, LONG dots) override;
};

}   // namespace posprinterlegacy
