// The builder choice and the one-call build of this service.
#include "posprinter2/graphics/BarcodeBuilders.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2 {

namespace {

LONG receiptValue(const BarcodeParts& parts, LONG id)
{
    // A missing holder and a holder without a store both read as 0, so callers need no check of
    // their own.
    printerkit::CPtrBaseProperty* store = parts.property ? *parts.property : nullptr;
    return store ? store->GetPropertyNumber(id, 0, 1) : 0;
}

}   // namespace

std::unique_ptr<printerkit::CPtrBaseBarcode> CreateBarcodeBuilder(LONG symbology, LONG dpiX,
                                                                  const BarcodeParts& parts)
{
    // MakeBarcodeCommands passes a number it has already renumbered, so the mapping has to leave
    // its own results alone: 133 becomes 509 there, and 509 must stay 509 here.
    return printerkit::CreateBarcodeBuilder(printerkit::RenumberSymbology(symbology), dpiX, parts.property,
                                            parts.rcmd, parts.options, printerkit::kServiceBBarcodeIds,
                                            printerkit::kServiceBBarcodeRules);
}

LONG MakeBarcodeCommands(const BarcodeParts& parts, LONG station, const BarcodeRequest& request,
                         BuiltBarcode& built, LONG* ext)
{
    LONG ignored = 0;
    // A caller may pass null for ext; the local stands in, so the code below can write through it
    // unconditionally.
    if (!ext) ext = &ignored;
    *ext = 0;
    // Cleared before the station test, so a skipped station or an early error never leaves an
    // earlier barcode in built.
    built = BuiltBarcode{};
    // This service prints on the receipt only.
    if (station != 0) return plat::opos::OPOS_SUCCESS;
    const LONG symbology = printerkit::RenumberSymbology(request.symbology);
    std::unique_ptr<printerkit::CPtrBaseBarcode> builder =
        CreateBarcodeBuilder(symbology, receiptValue(parts, stid::DpiX), parts);
    if (!builder) {
        *ext = printerkit::CPtrBaseBarcode::kBadSymbology;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    // A working copy, because request is const and PrepareData takes the data before BuildBarcode,
    // which is not given it again.
    CStringEx data = request.data;
    if (const LONG rc = builder->PrepareData(station, symbology, data, ext); rc != 0) return rc;
    // These go in as the requested MapMode sizes and are read back after the build as dots.
    LONG height = request.height, width = request.width;
    if (const LONG rc = builder->BuildBarcode(built.bytes, height, width, request.alignment,
                                              request.textPosition, request.rotation, ext, request.pageMode);
        rc != 0) {
        // Drops a partly built command; height and width are still 0 at this point.
        built.bytes.clear();
        return rc;
    }
    built.height = height;
    built.width = width;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace posprinter2
