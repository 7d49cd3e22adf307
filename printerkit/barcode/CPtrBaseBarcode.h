// The barcode builders' frame. A builder lives for one barcode: the caller creates it for the
// symbology (CreateBarcodeBuilder), prepares the data, builds the printer bytes (or, for QR Code,
// an image) and deletes it. CPtrAbstractBarcode gives every builder the property store, the
// command builder, the device options and the symbol-image service, which measures symbols
// through the symbol-image library under the named barcode mutex.
//
// Results are OPOS codes (0, or 106 with an extended code through the last pointer): a bad
// argument of PrintBarCode by its position (the kBad... codes below), 10006 a capability the
// station lacks, 10010 an operation not available.
#pragma once

#include "outside/BarcodeImageLib/BarcodeImageLib.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/com/Unknown.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace printerkit {

class CPtrCommonRcmd;
class CPtrOptions;

// The parameters of a measurement: twenty words, zero at first. The symbol data and a composite
// symbol's component are held as pointers beside the words (words 1 and 3 stay 0):
//   0 symbology, 2 data length, 4 component length, 5 requested width, 6 requested height,
//   7 and 8 the widest and highest symbol, 10 and 11 the HRI character width and height (0
//   without text), 12-17 the builders' own settings, 18 and 19 the smallest and largest module.
struct MakeBarcodeParam {
    int32_t word[20] = {};
    const char* data = nullptr;
    const char* component = nullptr;
};

// What a measurement gives: module size, width and height in dots, and (QR Code) the image the
// receiver releases with ReleaseImage.
struct BarcodeImageResult {
    int32_t scale = 0;
    int32_t width = 0;
    int32_t height = 0;
    BSTR image = nullptr;
};

// Where the services' builders differ beyond their command ids.
struct BarcodeRules {
    LONG lastStackedStation;      // the highest station index a stacked DataBar symbol prints on
    bool stackedFeedAboveLimit;   // a turned stacked or composite symbol outside a frame feeds its
                                  // height less station value 0x40029 (when positive), not all of it
    bool overrunRefused;          // a left margin that pushes the symbol past the line is a bad
                                  // alignment, not a right-justified symbol
};

constexpr BarcodeRules kServiceABarcodeRules = {2, false, false};
// The second service prints on the receipt only.
constexpr BarcodeRules kServiceBBarcodeRules = {0, true, false};

class CPtrBaseBarcode {
public:
    // The extended codes of PrintBarCode's arguments (1 station, 2 data, 3 symbology, 4 height,
    // 5 width, 6 alignment, 7 text position) that a builder refuses.
    static constexpr LONG kBadData = plat::opos::badArgument(2);
    static constexpr LONG kBadSymbology = plat::opos::badArgument(3);
    static constexpr LONG kBadHeight = plat::opos::badArgument(4);
    static constexpr LONG kBadWidth = plat::opos::badArgument(5);
    static constexpr LONG kBadAlignment = plat::opos::badArgument(6);
    static constexpr LONG kBadTextPosition = plat::opos::badArgument(7);

    virtual ~CPtrBaseBarcode();
    virtual LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) = 0;
    // height and width come in in MapMode units and go out in dots; rotation is the OPOS rotation,
    // or the page direction 1-4 when pageMode is 1.
    virtual LONG BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment, LONG textPosition,
                              LONG rotation, LONG* ext, LONG pageMode) = 0;
    // The symbol as a BMP file the caller keeps: block, its size, and the spacing it prints with.
    virtual LONG BuildBarcodeImage(std::vector<BYTE>& block, LONG& size, LONG& spacing, LONG& height,
                                   LONG& width, LONG alignment, LONG textPosition, LONG rotation,
                                   LONG* ext) = 0;
};

class CPtrAbstractBarcode : public CPtrBaseBarcode {
public:
    CPtrAbstractBarcode(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrOptions* options);

    // 1 success, 0 failure (no library, no lock within the wait, the library refused).
    virtual int MakeBarcodeImage(MakeBarcodeParam param, BarcodeImageResult* result);
    virtual void ReleaseImage(BSTR image);
    virtual int CalcImageScale(const MakeBarcodeParam& param, LONG modulesWide, LONG modulesHigh,
                               LONG checkHeight, LONG withText);

    // The longest a build waits for another one, in this or another process.
    static constexpr DWORD kMutexWaitMs = 10000;
    static constexpr const char16_t* kMutexName = u"TALVO_OPOS_RXK_BARCODE_PROCESSING";

    // The command ids of the service the builder runs in (the first service's at construction).
    void SetCommandIds(const BarcodeCommandIds& ids) { m_ids = &ids; }
    const BarcodeCommandIds& CommandIds() const { return *m_ids; }
    void SetRules(const BarcodeRules& rules) { m_rules = &rules; }
    const BarcodeRules& Rules() const { return *m_rules; }

protected:
    LONG P(LONG id, LONG station) const;
    CStringEx Cmd(LONG id, LONG station, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1) const;
    LONG Option(LONG id) const;
    // The commands before and after an upright symbol on `station` for an alignment: a left
    // margin, or justification where the margin and the symbol overrun the line or the alignment
    // asks for it, the one before framed by the station's selection; nothing sideways. A layout
    // the station lacks gives 106 with OPOS_EX_NOT_SUPPORTED.
    LONG MakeLineAlignment(LONG station, LONG alignment, CStringEx& before, CStringEx& after, LONG width,
                           LONG rotation, LONG* ext) const;

    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrOptions* m_options;
    const BarcodeCommandIds* m_ids = &kServiceABarcodeIds;
    const BarcodeRules* m_rules = &kServiceABarcodeRules;

private:
    int CallLibrary(int32_t code, MakeBarcodeOptions& options, const MakeBarcodeParam& p, int32_t& width,
                    int32_t& height, BSTR* image);
    int MakeGs1128(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeDataBar(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeStackedDataBar(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeLinear(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeQrCode(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeMaxiCode(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakePdf417(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeAztec(const MakeBarcodeParam& p, BarcodeImageResult* r);
    int MakeDataMatrix(const MakeBarcodeParam& p, BarcodeImageResult* r);
};

// The builder for a symbology (after 133 -> 509, 134 -> 510, 204 -> 505), on a station of dpiX
// horizontal resolution: the two-dimensional and stacked builders by symbology, a linear one by
// resolution. Null for a symbology whose builder this service does not have.
std::unique_ptr<CPtrBaseBarcode> CreateBarcodeBuilder(LONG symbology, LONG dpiX,
                                                      CPtrBaseProperty** propertyHolder,
                                                      CPtrCommonRcmd** rcmdHolder, CPtrOptions* options,
                                                      const BarcodeCommandIds& ids = kServiceABarcodeIds,
                                                      const BarcodeRules& rules = kServiceABarcodeRules);
// 133 -> 509, 134 -> 510, 204 -> 505; others unchanged.
LONG RenumberSymbology(LONG symbology);

}   // namespace printerkit
