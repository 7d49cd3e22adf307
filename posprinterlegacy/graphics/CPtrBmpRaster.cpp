#include "posprinterlegacy/graphics/CPtrBmpRaster.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {


}   // namespace

CPtrBmpRaster::CPtrBmpRaster(LONG station, printerkit::CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r,
                             printerkit::CPtrBaseOptions* o)
    : CPtrBmpPrintBuffered(station, p, r, o)
{
    m_printMethod = 2;
}

CPtrBmpRaster::~CPtrBmpRaster() = default;
CPtrBmpRasterNotPage::~CPtrBmpRasterNotPage() = default;

LONG CPtrBmpRaster::CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended)
{
    if (LONG rc = CPtrBmp::CheckWidth(printWidth, imageWidth, imageHeight, extended)) return rc;
    if (imageWidth > value(stid::BmpRasterX)) {
        extended = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

void CPtrBmpRaster::BuildBufferedData(std::vector<CStringEx>& rows, printerkit::CPtrTransBitmap& image)
{
    const LONG quality = value(PIDXPtr_JrnLetterQuality);
    const LONG width = static_cast<LONG>(image.GetWidth());
    rasterBands(rows, image, value(stid::BmpRasterY), {-1},
                [&](const std::vector<const CStringEx*>& planes, LONG bandRows) {
                    const CStringEx head = cmd(cmd::RasterBitImage, quality, width, bandRows);
                    CStringEx block;
                    block.reserve(head.size() + planes[0]->size());
                    block.Append(head);
                    block.Append(*planes[0]);
                    return block;
                });
}

void CPtrBmpRaster::bandsWithFeeds(CStringEx& out, LONG axis, const CStringEx& position)
{
    // The band height in dots; the last band holds what is left of the printed height.
    const LONG imageDpi = value(m_fine ? stid::DBmpQualityDpiY : stid::DBmpSpeedDpiY);
    const LONG band = imageDpi > 0 ? value(stid::BmpRasterY) * value(stid::DpiY) / imageDpi : value(stid::BmpRasterY);
    const LONG top = value(stid::BaseLine), height = GetHeight();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        LONG h = band;
        if (i + 1 == m_rows.size() && band > 0 && height % band != 0) h = height % band;
        if (top < h) out.Append(cmd(cmd::FeedDots, i == 0 ? h - top : h, axis));
        out.Append(position);
        out.Append(m_rows[i]);
    }
}

LONG CPtrBmpRaster::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (!m_loaded || m_rows.empty()) return OPOS_E_ILLEGAL;
    if (pageMode == 1) return MakePageModeData(out, alignmentAfter, rotation);
    if (rotation == 257 || rotation == 258) {
        bandsWithFeeds(out, 0, CStringEx());
        return OPOS_SUCCESS;
    }
    return framedPrintData(out, alignmentAfter, rotation);
}

LONG CPtrBmpRaster::MakePageModeData(CStringEx& out, LONG position, LONG direction)
{
    out.clear();
    if (LONG rc = CheckPageArea(position, direction)) return rc;
    CStringEx at;
    LONG axis = 0;
    if (LONG rc = pagePosition(position, direction, at, axis)) return rc;
    bandsWithFeeds(out, axis, at);
    return OPOS_SUCCESS;
}

LONG CPtrBmpRasterNotPage::MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode)
{
    out.clear();
    if (pageMode == 1 || rotation == 257 || rotation == 258) return OPOS_E_ILLEGAL;
    return CPtrBmpRaster::MakePrintData(out, alignmentAfter, rotation, pageMode);
}

}   // namespace posprinterlegacy
