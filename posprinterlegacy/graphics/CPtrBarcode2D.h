// This service's two-dimensional builders: the printer's own symbol commands, the service deciding
// the parameters and whether the symbol fits. CPtrBarcodePDF picks PDF417's data columns (207 + 51
// dots a column at module width 3, at most 30) and asks the symbol library (LabelCodeLib) for the
// symbol's modules and rows; CPtrBarcodeQR estimates the QR Code version from the data's mode runs
// and picks the module size; CPtrBarcodeMAXI checks the MaxiCode message (modes 2 and 3 through the
// symbol library) and prints at the symbol's fixed size. The steps they share with the kit's symbol
// builders (units, the text position, alignment, the sideways frame, the page-mode start) are the
// kit's CPtrSymbolBarcode with this service's command ids and rules.
#pragma once

#include "printerkit/barcode/CPtrBarcode2D.h"

#include <array>

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrBarcode2D : public printerkit::CPtrSymbolBarcode {
public:
    CPtrBarcode2D(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                  printerkit::CPtrOptions* options);
    ~CPtrBarcode2D() override;

    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;

    // The alignment commands: a positive alignment upright must leave the symbol on the line
    // (300006), then the linear symbols' rules.
    LONG MakeAlignmentCommands(LONG alignment, CStringEx& before, CStringEx& after, LONG width, LONG rotation,
                               LONG* ext) override;

protected:
    // The symbol's standard-mode bytes (the frame put around them by BuildBarcode) for width and
    // alignment in dots; width and height out in dots.
    virtual LONG BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                               LONG rotation, LONG* ext) = 0;
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext) = 0;
    // The common checks of a station index and the station's Barcode flag for the symbol.
    LONG CheckStation(LONG station, LONG flag, const CStringEx& data, LONG* ext);
};

class CPtrBarcodePDF : public CPtrBarcode2D {
public:
    using CPtrBarcode2D::CPtrBarcode2D;
    ~CPtrBarcodePDF() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    // The data columns for the requested width (in/out, dots) on a line of `available` dots, with
    // `other` the length the rows may take; the module-size and column commands into out.
    virtual LONG SelectColumns(LONG& width, LONG rotation, CStringEx& out, LONG* ext);
    virtual LONG SelectPageModeColumns(LONG& width, LONG direction, CStringEx& out, LONG* ext);
    // The symbol library's answer for the stored data at a width and length: 0 with the symbol's
    // modules and rows, else its result.
    int Encode(LONG width, LONG length, LONG& modules, LONG& rows) const;

    LONG Columns() const { return m_columns; }
    static constexpr LONG kModuleWidth = 3;
    // The width in dots of a symbol of c data columns.
    static constexpr LONG ColumnWidth(LONG c) { return 207 + 51 * c; }
    static constexpr LONG kWidest = 1737;

protected:
    LONG BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                       LONG rotation, LONG* ext) override;
    LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                              LONG direction, LONG* ext) override;

private:
    LONG Choose(LONG& width, LONG available, LONG other, bool checkRows, CStringEx& out, LONG* ext);
    CStringEx SymbolBytes() const;
    LONG m_columns = 0;
};

class CPtrBarcodeQR : public CPtrBarcode2D {
public:
    using CPtrBarcode2D::CPtrBarcode2D;
    ~CPtrBarcodeQR() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;

    // The data capacities in bits at error-correction level L of QR Code model 2, versions 1 to 40,
    // and of model 1, versions 1 to 14.
    static const std::array<LONG, 40> kModel2Capacity;
    static const std::array<LONG, 14> kModel1Capacity;
    // A byte's mode: 0 numeric, 1 alphanumeric, 2 8-bit byte, 3 Kanji (a Shift_JIS double-byte
    // character, needing two bytes left).
    static LONG GetCharacterMode(const CStringEx& data, size_t at);
    // The mode of the character at `at` and the bytes of its run of that mode.
    static LONG GetModeRun(const CStringEx& data, size_t at, size_t& length);
    // The smallest version that holds the data for the model ('1' or '2'), 0 when none does.
    static LONG EstimateVersion(const CStringEx& data, LONG model);
    // 4 x version + 17 modules a side; 0 for a version outside 1 to 40.
    static LONG GetSymbolSize(LONG version);

    LONG ModuleSize() const { return m_moduleSize; }

protected:
    LONG BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                       LONG rotation, LONG* ext) override;
    LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                              LONG direction, LONG* ext) override;
    // The module size for a requested width (in/out, dots) within `available` dots: its command.
    LONG SelectModuleSize(LONG& width, LONG available, CStringEx& out, LONG* ext, LONG* module);

private:
    LONG m_symbology = 0;
    LONG m_model = 0;
    LONG m_moduleSize = 0;
};

class CPtrBarcodeMAXI : public CPtrBarcode2D {
public:
    using CPtrBarcode2D::CPtrBarcode2D;
    ~CPtrBarcodeMAXI() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    // The message checks; 0 with the mode character, or 106 with 300002.
    virtual LONG CheckCarrierMessage(LONG symbology, const CStringEx& data, LONG station, LONG& mode, LONG* ext);
    virtual LONG CheckMode45Data(const CStringEx& data, LONG& mode, LONG* ext);
    virtual LONG CheckMode6Data(const CStringEx& data, LONG& mode, LONG* ext);

    LONG Mode() const { return m_mode; }
    // The fixed symbol size at a horizontal resolution (the height as given but at 180 and 203).
    static void SymbolSize(LONG dpi, LONG& width, LONG& height);

protected:
    LONG BuildStandard(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                       LONG rotation, LONG* ext) override;
    LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                              LONG direction, LONG* ext) override;

private:
    LONG m_symbology = 0;
    LONG m_mode = 0;
};

}   // namespace posprinterlegacy
