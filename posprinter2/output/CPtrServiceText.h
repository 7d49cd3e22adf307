// This service's text part: the kit's text part (printerkit::CPtrText) with this builder's command
// ids (kServiceBTextIds) and this service's handlers of the escapes that feed, cut, fire the stamp
// and put a registered bitmap or a barcode into the print data. The service prints on the receipt
// only: a bitmap or barcode for any other station is refused with 111. Barcodes come from this
// service's builders (posprinter2/graphics).
//
// The handlers run under the kit part's lock, taken by the composition entries, or under the locks
// of the rotation and page-mode parts that call the dispatch.
#pragma once

#include "printerkit/text/CPtrText.h"

namespace printerkit {
class CPtrBaseBmp;
}

namespace posprinter2 {

using posshared::CStringEx;
using printerkit::ByteSpan;
using printerkit::PTR_DATA_INFO;
using printerkit::PtrTextAttributes;

class CPtrServiceText : public printerkit::CPtrText {
public:
    CPtrServiceText(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                    printerkit::CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** optionsHolder);

    // The feed-and-cut escape carries its cut; the other codes go to the kit's dispatch.
    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override;

    // ESC|#fP: the feed to the cutter and the cut of n percent (-1 and above 100: 100).
    LONG FeedAndCutBy(CStringEx& out, PTR_DATA_INFO& info, LONG n);
    LONG FeedReverse(CStringEx& out, PTR_DATA_INFO& info, LONG n) override;
    LONG PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed) override;
    LONG PrintRegisteredBitmapPage(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed) override;
    LONG CheckBarcodeStation(const PTR_DATA_INFO& info) override;
    LONG CheckBarcodeStationPage(const PTR_DATA_INFO& info) override;
    LONG PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached) override;
    LONG PrintEscapeBarcodePage(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached) override;
    std::unique_ptr<printerkit::CPtrEscapeBarcode> CreateBarcode(LONG station, LONG symbology) override;

    // The logo store SetLogo uses: data holding a logo escape is refused (106, 300002).
    LONG CheckLogoEscape(LONG kind, const CStringEx& data, LONG* ext);

private:
    // 0, or 106 / 111 for the page's print direction against a rotation list.
    LONG CheckPageDirection(LONG rotationList) const;
    // The bitmap under (receipt, number) once its kind fits the station: 0 with the bitmap (null
    // when none is registered), or 111.
    LONG FindBitmap(LONG number, printerkit::CPtrBaseBmp*& bitmap) const;
    // The raster or column flag of a placed bitmap, the line's column height, its width and counts.
    void NoteBitmap(PTR_DATA_INFO& info, printerkit::CPtrBaseBmp& bitmap);
    // The image's flags and the line feed in front of it in page mode.
    void PlaceInPage(CStringEx& out, PTR_DATA_INFO& info, const CStringEx& bytes);
    // The parse, the builder and its bytes of one barcode escape.
    LONG BuildEscapeBarcode(PTR_DATA_INFO& info, ByteSpan attached, LONG rotation, LONG pageMode,
                            CStringEx& bytes, LONG& width, LONG& height);
};

}   // namespace posprinter2
