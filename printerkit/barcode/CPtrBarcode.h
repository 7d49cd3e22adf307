// The linear barcode builders. CPtrBarcode (180 to 359 dpi) checks and converts the data
// (CPtrBarcodeData.cpp) and builds alignment, bar height, HRI position, module width, the symbol
// command with its data and, for sideways printing, a page frame (CPtrBarcode.cpp). The module
// width comes from a width table of the symbology, or for GS1-128 and GS1 DataBar from a
// measurement. CPtrBarcode80 (below 180 dpi) and CPtrBarcode360 (360 dpi and more) differ only in
// their tables, module values and two tests.
#pragma once

#include "printerkit/barcode/CPtrBaseBarcode.h"

#include <vector>

namespace printerkit {

class CPtrBarcode : public CPtrAbstractBarcode {
public:
    CPtrBarcode(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    LONG BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height, LONG& width,
                           LONG alignment, LONG textPosition, LONG rotation, LONG* ext) override;

    virtual LONG BuildSymbolCommand(CStringEx& out, LONG& width, LONG maximum, LONG* ext);
    virtual LONG MakeHeightCommand(CStringEx& out, LONG height, LONG* ext);
    virtual LONG MakeAlignmentCommands(LONG alignment, CStringEx& pre, CStringEx& post, LONG width,
                                       LONG rotation, LONG* ext);
    virtual LONG MakeHriCommand(CStringEx& out, LONG textPosition, LONG* ext);
    virtual LONG SelectModuleWidth(CStringEx& out, LONG& width, const std::vector<LONG>& table, LONG maximum,
                                   LONG* ext);
    virtual LONG MakeRotatedFrame(LONG height, LONG width, LONG textPosition, LONG rotation, CStringEx& feed,
                                  CStringEx& begin, CStringEx& end, LONG* ext);
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);
    virtual LONG MakePageModeFeed(CStringEx& out, LONG height, LONG direction, LONG textPosition);
    virtual LONG MakePageModeAlignment(CStringEx& out, LONG width, LONG alignment, LONG direction);
    virtual LONG MeasureDataBar(CStringEx& module, LONG& width, LONG& height, LONG textPosition,
                                LONG rotation, LONG* ext);
    virtual LONG MeasurePageModeDataBar(CStringEx& module, LONG& width, LONG& height, LONG textPosition,
                                        LONG direction, LONG* ext);
    virtual LONG MeasureGs1128(CStringEx& module, LONG& width, LONG height, LONG rotation, LONG* ext);
    virtual LONG MeasurePageModeGs1128(CStringEx& module, LONG& width, LONG height, LONG direction,
                                       LONG* ext);
    virtual void DigitsToCodeC(CStringEx digits, CStringEx& out);
    virtual void AutoSelectCode128Sets(CStringEx& data, LONG& length);
    // Whether the printer encodes this Code 128 data itself (OptionCode128Minimization); only
    // where the service has the printer's own Code 128 command.
    virtual bool UseAutoCode128(const CStringEx& data) const;

    LONG Symbology() const { return m_symbology; }
    const CStringEx& Data() const { return m_data; }
    LONG NarrowCount() const { return m_narrow; }
    LONG WideCount() const { return m_wide; }
    LONG AutoCode128() const { return m_autoCode128; }

protected:
    // The width table of the prepared symbology for this class (empty: none), and the module value
    // of its first entry.
    virtual std::vector<LONG> WidthTable(LONG& base) const;
    std::vector<LONG> StandardTable() const;
    // OptionCode128Compact as the data check reads it (1 to 4 turn Code 128 into parsed Code 128
    // and choose its code sets); 0 for a check that leaves the data as given.
    virtual LONG Code128Compaction() const;
    // The Code 128 rules for Code 128 and Code 128 parsed: false for data they refuse.
    bool PrepareCode128(LONG symbology, LONG compact, CStringEx& data, LONG& narrow);
    // Whether the data ends with a NUL byte for these Barcode flags.
    virtual bool NulAfterData(LONG flags) const { return flags == 1; }
    // The larger-module test: the next entry against the widest symbol.
    virtual bool LargerFits(LONG next, LONG maximum) const { return maximum >= next; }
    // Whether the symbol command may be the printer's own Code 128 command.
    virtual bool SendsAutoCode128() const { return true; }
    LONG Measure(CStringEx& module, LONG& width, LONG& height, LONG maxWidth, LONG maxHeight, bool text,
                 LONG* ext);
    // The height in dots of the HRI line a sideways symbol (page false) or a page-mode symbol with
    // its text above (page true) leaves room for: the station's HRI character height.
    virtual LONG HriLineHeight(bool page);
    // The chosen symbol width against the alignment once the symbol is built (standard mode): 0,
    // or the refusal.
    virtual LONG CheckSymbolPlacement(LONG alignment, LONG width, LONG rotation, LONG maximum, LONG* ext);

    CStringEx m_data;
    LONG m_symbology = 0;
    LONG m_narrow = 0;
    LONG m_wide = 0;
    LONG m_station = 0;
    LONG m_prepared = 0;
    LONG m_minimumModule = 2;
    LONG m_autoCode128 = 0;
};

class CPtrBarcode80 : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;

protected:
    std::vector<LONG> WidthTable(LONG& base) const override;
    bool LargerFits(LONG next, LONG maximum) const override { return maximum > next; }
    bool SendsAutoCode128() const override { return false; }
};

class CPtrBarcode360 : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;

protected:
    std::vector<LONG> WidthTable(LONG& base) const override;
    bool NulAfterData(LONG flags) const override { return (flags & 0x1) != 0; }
    bool LargerFits(LONG next, LONG maximum) const override { return maximum > next; }
    bool SendsAutoCode128() const override { return false; }
};

}   // namespace printerkit
