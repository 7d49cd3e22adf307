#include "posprinter/models/wide/v13/CPtrV13LinerFreeBitmapCreator.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

class CPtrV13LinerFreeBitmapCreator::WidthHold {
public:
    WidthHold(CPtrBaseProperty* property, LONG station) : m_property(property), m_station(station)
    {
        if (!m_property) return;
        m_lineWidth = m_property->GetPropertyNumber(stid::LineWidth, station, 1);
        m_active = m_property->GetPropertyNumber(v13id::ColumnMode, station, 1) == 5 &&
            m_property->GetPropertyNumber(v13id::PaperWidthMm, station, 1) != 0;
        if (m_active)
            m_property->SetPropertyNumber(v13id::FullLineWidth,
                                          m_property->GetPropertyNumber(v13id::FullLineWidth, station, 1),
                                          station, 1);
    }
    ~WidthHold()
    {
        if (m_active) m_property->SetPropertyNumber(v13id::FullLineWidth, m_lineWidth, m_station, 1);
    }
    WidthHold(const WidthHold&) = delete;
    WidthHold& operator=(const WidthHold&) = delete;

private:
    CPtrBaseProperty* m_property;
    LONG m_station;
    LONG m_lineWidth = 0;
    bool m_active = false;
};

CPtrV13LinerFreeBitmapCreator::~CPtrV13LinerFreeBitmapCreator() = default;

LONG CPtrV13LinerFreeBitmapCreator::CreateFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                                   const std::string& fileName, LONG width, LONG alignment, LONG,
                                                   LONG, LONG, LONG)
{
    if (LONG rc = CheckImageFile(fileName, ext)) return rc;
    WidthHold hold(PropertyHolder() ? *PropertyHolder() : nullptr, station);
    return CPtrBitmapCreator::CreateFromFile(out, ext, station, fileName, width, alignment, 0, 0, 0, 0);
}

LONG CPtrV13LinerFreeBitmapCreator::CreateFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                                     const std::string& data, LONG type, LONG width, LONG alignment,
                                                     LONG)
{
    ext = 0;
    if (GetMemoryImageType(data) != kImageBmp) {
        ext = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    WidthHold hold(PropertyHolder() ? *PropertyHolder() : nullptr, station);
    return CPtrBitmapCreator::CreateFromMemory(out, ext, station, data, type, width, alignment, 0);
}

}   // namespace posprinter
