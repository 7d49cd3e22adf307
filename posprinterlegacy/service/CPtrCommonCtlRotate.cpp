// The common control's rotated-print part and its sideways bitmaps: the receipt's and the slip's
// rotated-print parts are this service's (over the kit's), and a bitmap built for a sideways
// rotation joins the rotated lines as a line of its own, counted as a bitmap into the rotated
// page's statistics.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/CPtrRotate.h"

namespace posprinterlegacy {

using namespace plat::opos;

printerkit::CPtrBaseRotate* CPtrCommonCtl::CreateRotate(LONG stationIndex)
{
    m_textHolder = m_text.get();
    return new CPtrRotate(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

LONG CPtrCommonCtl::AddRotatedBitmap(LONG stationIndex, const CStringEx& bytes, LONG width, LONG height, LONG lines,
                                     LONG* ext)
{
    *ext = 0;
    printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex);
    if (!rotate) return notAvailable(ext);
    if (const LONG rc = rotate->AddBitmap(bytes, width); rc != OPOS_SUCCESS) return rc;
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(stationIndex, 0, width, height, 0, &counts);
    CountOutputStatistics(stationIndex, 0, counts);
    rotate->AddStatistics(counts);
    rotate->RaiseJobDummySize(lines);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
