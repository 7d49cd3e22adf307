// The one-dimensional barcode builders of the wide families (180 to 359 dpi). Their module widths
// come from the families' table: the common widths with a quiet-zone term added to every entry,
// 38 dots on a 203 dpi station and 30 otherwise. The symbologies the printer lacks are refused
// before the symbol is built (10006), those the table does not know with 300003. The C13KP builder
// takes the families' table only while the barcode width mode (0x10011) is on, and the common
// widths otherwise; its data check refuses the symbologies the model does not print.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/barcode/CPtrBarcode.h"

namespace posprinter {

class CPtrC13Barcode : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;
    ~CPtrC13Barcode() override;

    LONG BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext) override;

    // The quiet-zone term of a station resolution.
    static LONG QuietZone(LONG dpi) { return dpi == 203 ? 38 : 30; }

protected:
    std::vector<LONG> WidthTable(LONG& base) const override;
    // Whether the families' table applies to this symbol (always for C13 and C132).
    virtual bool FamilyWidths() const { return true; }
};

class CPtrC132Barcode : public CPtrC13Barcode {
public:
    using CPtrC13Barcode::CPtrC13Barcode;
    ~CPtrC132Barcode() override;
};

class CPtrC13KPBarcode : public CPtrC13Barcode {
public:
    using CPtrC13Barcode::CPtrC13Barcode;
    ~CPtrC13KPBarcode() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;

protected:
    bool FamilyWidths() const override;
};

}   // namespace posprinter
