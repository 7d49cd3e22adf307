// The two-dimensional symbol builders. CPtrSymbolBarcode holds the steps they share (checks and
// units, alignment, HRI check, the sideways frame, the page-mode position, the measurement call);
// CPtrBarcodeQR (QR Code and Micro QR Code) and CPtrBarcodePDF (PDF417) build their GS ( k
// sequences after the symbol-image library laid the symbol out (CPtrBarcode2D.cpp);
// CPtrBarcodeMAXI, CPtrBarcodeDatamatrix and CPtrBarcodeAztec (CPtrBarcodeMatrix.cpp) and
// CPtrBarcodeRSS and CPtrBarcodeComposite (CPtrBarcodeDataBar.cpp) likewise.
#pragma once

#include "printerkit/barcode/CPtrBaseBarcode.h"

#include <string>

namespace printerkit {

class CPtrSymbolBarcode : public CPtrAbstractBarcode {
public:
    using CPtrAbstractBarcode::CPtrAbstractBarcode;

    LONG BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height, LONG& width,
                           LONG alignment, LONG textPosition, LONG rotation, LONG* ext) override;

    virtual LONG MakeAlignmentCommands(LONG alignment, CStringEx& before, CStringEx& after, LONG width,
                                       LONG rotation, LONG* ext);
    virtual LONG MakeHriCommand(LONG textPosition, CStringEx& out, LONG* ext);
    virtual LONG MakeRotatedFrame(LONG height, LONG width, LONG rotation, CStringEx& before,
                                  CStringEx& after);
    virtual LONG MakePageHorizontalPosition(LONG width, LONG alignment, LONG direction, CStringEx& out,
                                            LONG* ext);

protected:
    // Standard-mode checks and units: the width (and a positive alignment) become dots.
    LONG CheckAndConvert(LONG height, LONG& width, LONG& alignment, LONG rotation, LONG* ext) const;
    // Page mode: the width becomes dots with the direction's resolution.
    LONG CheckPageMode(LONG height, LONG& width, LONG alignment, LONG direction, LONG* ext) const;
    // The page's vertical position for a symbol of this many dots: the printer stands a symbol on
    // the baseline, so its top row lands on PageModeVerticalPosition.
    CStringEx PageVertical(LONG height) const;
    // A measurement of the kept data with the words of p set by the caller.
    int Measure(MakeBarcodeParam p, BarcodeImageResult& r);

    CStringEx m_data;
    LONG m_station = 0;
    LONG m_prepared = 0;
};

class CPtrBarcodeQR : public CPtrSymbolBarcode {
public:
    CPtrBarcodeQR(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    LONG BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height, LONG& width,
                           LONG alignment, LONG textPosition, LONG rotation, LONG* ext) override;
    virtual LONG MeasureSymbol(LONG& width, LONG rotation, CStringEx& out, LONG* ext);
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);
    virtual LONG MeasurePageModeSymbol(LONG& width, LONG direction, CStringEx& out, LONG* ext);
    // Packed 1-bit rows ((width + 7) / 8 bytes each, top row first) as a BMP file.
    virtual LONG MakeMonochromeBmp(std::vector<BYTE>& buffer, LONG& size, LONG width, LONG rows);

    LONG ModuleSize() const { return m_module; }
    LONG MinimumModule() const { return m_minimumModule; }

protected:
    // A model's own module size: the symbol is measured with it whatever the module-size option says.
    void FixModuleSize(LONG dots)
    {
        m_minimumModule = dots;
        m_moduleFixed = true;
    }
    // The level byte of the error-correction command (id 12).
    virtual LONG ErrorCorrectionLevel() const { return 48; }
    // The width limit and the second width handed to the image library: RecLineWidth and the page
    // width, swapped when the symbol is turned sideways.
    virtual void SymbolWidths(LONG rotation, LONG& limit, LONG& other) const;
    LONG Station() const { return m_station; }

private:
    // The symbol commands after the model and before the store: module size and error correction.
    CStringEx SymbolCommands(const CStringEx& moduleCommand) const;

    LONG m_symbology = 0;
    LONG m_model = '2';
    LONG m_module = 0;
    LONG m_minimumModule = 1;
    bool m_moduleFixed = false;
};

class CPtrBarcodePDF : public CPtrSymbolBarcode {
public:
    CPtrBarcodePDF(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    LONG BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height, LONG& width,
                           LONG alignment, LONG textPosition, LONG rotation, LONG* ext) override;
    virtual LONG MeasureSymbol(LONG& width, LONG rotation, CStringEx& out, LONG* ext);
    virtual LONG MakeHeightCommand(CStringEx& out, LONG* ext);
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);
    virtual LONG MeasurePageModeSymbol(LONG& width, LONG direction, CStringEx& out, LONG* ext);

    LONG Columns() const { return m_columns; }
    LONG ModuleSize() const { return m_module; }

private:
    // The layout call and the module choice shared by both measurements.
    LONG Layout(LONG& width, LONG limit, LONG across, LONG along, bool inclusive, CStringEx& out, LONG* ext);
    LONG SecondCall(LONG width, LONG height, LONG& symbolWidth, LONG& symbolHeight);
    CStringEx SymbolCommands(const CStringEx& moduleAndColumns) const;

    LONG m_columns = 0;
    LONG m_module = 3;
};

// MaxiCode: a fixed size; the data of the carrier-message modes are checked while preparing.
class CPtrBarcodeMAXI : public CPtrSymbolBarcode {
public:
    using CPtrSymbolBarcode::CPtrSymbolBarcode;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    virtual LONG CheckCarrierMessage(LONG symbology, const CStringEx& data, LONG* ext);
    virtual LONG CheckStandardMessage(LONG symbology, const CStringEx& data, LONG* ext);
    virtual LONG CheckReaderProgramming(LONG symbology, const CStringEx& data, LONG* ext);
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);

    LONG Mode() const { return m_mode; }

private:
    LONG m_symbology = 0;
    LONG m_mode = '4';
};

// Data Matrix and Aztec Code: measured like QR Code; Data Matrix tells the printer its rows and
// columns, Aztec its mode and error correction. Both ignore the text position.
class CPtrBarcodeMatrixBase : public CPtrSymbolBarcode {
public:
    using CPtrSymbolBarcode::CPtrSymbolBarcode;

    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);
    virtual LONG MeasureSymbol(LONG& width, LONG& height, LONG textPosition, LONG across, LONG along,
                               LONG* ext) = 0;

protected:
    LONG Prepare(LONG station, LONG symbology, LONG wanted, LONG bit, CStringEx& data, LONG* ext);
    // The symbol commands: settings, module size, store with the data, print.
    virtual LONG SymbolCommands(CStringEx& out, LONG* ext) = 0;
    virtual void BeforeBuild(LONG, LONG) {}

    LONG m_minimumModule = 3;
    LONG m_module = 0;
};

class CPtrBarcodeDatamatrix : public CPtrBarcodeMatrixBase {
public:
    CPtrBarcodeDatamatrix(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                          CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG MeasureSymbol(LONG& width, LONG& height, LONG textPosition, LONG across, LONG along,
                       LONG* ext) override;

    LONG Shape() const { return m_shape; }

protected:
    LONG SymbolCommands(CStringEx& out, LONG* ext) override;
    void BeforeBuild(LONG height, LONG width) override { m_shape = height < width ? 1 : 0; }

private:
    LONG m_shape = 0;
    LONG m_columns = 0;
    LONG m_rows = 0;
};

class CPtrBarcodeAztec : public CPtrBarcodeMatrixBase {
public:
    CPtrBarcodeAztec(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG MeasureSymbol(LONG& width, LONG& height, LONG textPosition, LONG across, LONG along,
                       LONG* ext) override;

protected:
    LONG SymbolCommands(CStringEx& out, LONG* ext) override;

private:
    LONG m_mode = 0;
    LONG m_errorCorrection = 23;
    LONG m_layers = 0;
};

// The stacked GS1 DataBar symbols (508, 509, 510) and the GS1 composite symbols (201 x 65536 + the
// linear symbology), measured for their module width.
class CPtrBarcodeStackedBase : public CPtrSymbolBarcode {
public:
    using CPtrSymbolBarcode::CPtrSymbolBarcode;

    LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                      LONG rotation, LONG* ext, LONG pageMode) override;
    virtual LONG BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                      LONG textPosition, LONG direction, LONG* ext);
    virtual LONG MeasureSymbol(LONG& width, LONG& height, LONG textPosition, LONG rotation, CStringEx& out,
                               LONG* ext);
    virtual LONG MeasurePageModeSymbol(LONG& width, LONG& height, LONG textPosition, LONG direction,
                                       CStringEx& out, LONG* ext);

protected:
    LONG MeasureWithin(LONG& width, LONG& height, LONG textPosition, LONG across, LONG along, CStringEx& out,
                       LONG* ext);
    // The code of the measurement and the module-width command, and the linear data measured.
    virtual LONG Code() const = 0;
    virtual void FillComponent(MakeBarcodeParam&, LONG) {}
    // Standard (pageMode false) or page-mode symbol bytes after the module-width command.
    virtual LONG Symbol(CStringEx& out, const CStringEx& hri, bool pageMode, LONG* ext) = 0;

    LONG m_minimumModule = 2;
    std::string m_component;
};

class CPtrBarcodeRSS : public CPtrBarcodeStackedBase {
public:
    CPtrBarcodeRSS(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    virtual LONG CheckData(LONG symbology, const CStringEx& data, LONG* ext);

protected:
    LONG Code() const override { return m_symbology; }
    LONG Symbol(CStringEx& out, const CStringEx& hri, bool pageMode, LONG* ext) override;

private:
    LONG m_symbology = 0;
};

class CPtrBarcodeComposite : public CPtrBarcodeStackedBase {
public:
    CPtrBarcodeComposite(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                         CPtrOptions* options);

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
    LONG MakeHriCommand(LONG textPosition, CStringEx& out, LONG* ext) override;
    virtual LONG SplitComponents(const CStringEx& data, CStringEx& twoD, CStringEx& linear, LONG* ext);
    virtual LONG Check2DComponent(const CStringEx& data, LONG* ext);
    virtual LONG CheckLinearComponent(LONG symbology, const CStringEx& data, LONG* ext);

    LONG CompositeCode() const { return m_code; }
    const CStringEx& LinearComponent() const { return m_data; }
    const CStringEx& TwoDComponent() const { return m_twoD; }

protected:
    LONG Code() const override { return m_code; }
    void FillComponent(MakeBarcodeParam& p, LONG textPosition) override;
    LONG Symbol(CStringEx& out, const CStringEx& hri, bool pageMode, LONG* ext) override;

private:
    CStringEx m_twoD;
    LONG m_code = 0;
    LONG m_linear = 0;
};

}   // namespace printerkit
