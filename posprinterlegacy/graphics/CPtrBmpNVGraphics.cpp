#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

std::int64_t bytesFor(LONG dots) { return (std::int64_t{dots} + 7) / 8; }

}   // namespace

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrBaseOptions* options)
    : CPtrBmpNV(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kKindRasterGraphicsNV;
}

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(CPtrBmpNV& source)
    : CPtrBmpRasterGraphicsNV(source.Record(), source.PropertyHolder(), source.RcmdHolder(), source.Options())
{
    SetPrintSpeed(source.GetPrintSpeed());
}

CPtrBmpRasterGraphicsNV::CPtrBmpRasterGraphicsNV(const PTR_NVIMAGE_INFO& record,
                                                 printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrBaseOptions* options)
    : CPtrBmpRasterGraphicsNV(record.station, propertyHolder, rcmdHolder, options)
{
    Assign(record);
}

CPtrBmpRasterGraphicsNV::~CPtrBmpRasterGraphicsNV() = default;

LONG CPtrBmpRasterGraphicsNV::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (const LONG rc = printerkit::CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageHeight <= value(stid::GraphicsNVY) && imageWidth <= value(stid::GraphicsNVX) &&
        std::int64_t{checkedCapacity()} >= std::int64_t{imageHeight} * bytesFor(imageWidth))
        return OPOS_SUCCESS;
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

void CPtrBmpRasterGraphicsNV::BuildImageData()
{
    buildDefinition(printerkit::GraphicsLayout::Raster,
                    value(PIDXPtr_CapRec2Color) != 0 ? printerkit::SecondColour::Allowed
                                                     : printerkit::SecondColour::Refused);
}

CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrBaseOptions* options)
    : CPtrBmpNV(station, propertyHolder, rcmdHolder, options)
{
    m_printMethod = kKindColumnGraphicsNV;
}

CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(CPtrBmpNV& source)
    : CPtrBmpColumnGraphicsNV(source.Record(), source.PropertyHolder(), source.RcmdHolder(), source.Options())
{
    SetPrintSpeed(source.GetPrintSpeed());
}

CPtrBmpColumnGraphicsNV::CPtrBmpColumnGraphicsNV(const PTR_NVIMAGE_INFO& record,
                                                 printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrBaseOptions* options)
    : CPtrBmpColumnGraphicsNV(record.station, propertyHolder, rcmdHolder, options)
{
    Assign(record);
}

CPtrBmpColumnGraphicsNV::~CPtrBmpColumnGraphicsNV() = default;

LONG CPtrBmpColumnGraphicsNV::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (const LONG rc = printerkit::CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageHeight <= value(stid::GraphicsNVY) && imageWidth <= value(stid::GraphicsNVX) &&
        std::int64_t{checkedCapacity()} >= std::int64_t{imageWidth} * bytesFor(imageHeight))
        return OPOS_SUCCESS;
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

// The column form defines the picture in both colours wherever it is asked for.
void CPtrBmpColumnGraphicsNV::BuildImageData()
{
    buildDefinition(printerkit::GraphicsLayout::Column, printerkit::SecondColour::Allowed);
}

}   // namespace posprinterlegacy
