// The multi-font standard family C467MultiFont (the QV-C46VII_MltFont models): the compact control
// body in its standard form (the paper-width setting checked through values 113 and 112, the
// restart awaited 10000 ms or 30000 ms for the "Ptrs_E" group, the printer in UTF-8 at every
// initialisation, no motion units), the multi-font output, DirectIO 1001 on any configured port,
// barcodes on the receipt alone, and DirectIO 1300, the unite layout.
//
// In the unite layout a two-dimensional barcode is not printed: its symbol is held, and the next
// SetBitmap joins it with the bitmap into one picture (the common control's joining, under the
// layout as its flags). While the layout is set the common control refuses the print calls and
// every other DirectIO (106/10010); 0 ends it and drops the held symbol, and so does Release.
#pragma once

#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontInstanceFactory.h"
#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/MultiFontOutput.h"
#include "posprinter2/models/standard/common/StandardPortCtl.h"
#include "posshared/CStringEx.h"

#include <optional>

namespace posprinter2 {

class CPtrC467MultiFontCtl
    : public CompactFactoryCtl<CPtrStandardPortCtl<CPtrMultiFontOutput<CPtrCompactFamilyCtl>>,
                               CPtrC467MultiFontInstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::NotRead,
                                              .motionUnitsSent = compact::MotionUnitsSent::Never,
                                              .settingSteps = compact::SettingSteps::Standard,
                                              .defaultOptions = compact::DefaultOptions::ExFontBranch,
                                              .utf8Encoding = true,
                                              .defaultCharacterSet = true};
    static constexpr LONG kUniteLayoutCommand = 1300;

    CPtrC467MultiFontCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}

    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;
    LONG Release(LONG* ext) override;

    // The held symbol for the common SetBitmap's joining.
    LONG HasKeptBarcodeImage() override { return m_held ? 1 : 0; }
    bool GetKeptBarcodeImage(printerkit::CStringEx& image, LONG* spacing, LONG* alignment) override;

    // DirectIO 1300: 0 (off), 257, 258, 513, 514, 1025 or 1026 (the joining's flags: the symbol
    // ANDed on or copied beside, at the top, middle or bottom), claimed and enabled, never while a
    // transaction, a turned print or a page is being collected.
    virtual LONG SetUniteLayout(LONG layout, LONG* ext);

    LONG UniteLayout() const { return FamilyOutputMode(); }

private:
    // PrintBarCode in the unite layout: QR Code alone (504 and 505 after the renumbering); its
    // symbol made as a picture and held in place of the one before.
    LONG HoldBarcodeSymbol(const std::string& data, LONG symbology, LONG height, LONG width, LONG alignment,
                           LONG textPosition, LONG* ext);

    struct HeldSymbol {
        printerkit::CStringEx image;   // a whole BMP file image
        LONG spacing = 0;
        LONG alignment = 0;
    };
    std::optional<HeldSymbol> m_held;
};

}   // namespace posprinter2
