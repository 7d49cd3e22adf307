/*
 * Keeps one station's rotation, its barcode and bitmap flags and its statistics, while refusing
 * all data meant for rotated printing. SetRotation also clears the statistics and the job dummy
 * size, so a caller that needs them must read them first.
 */
#include "posprinter/parts/CPtrRotate.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/parts/CPtrSetting.h"

namespace posprinter {

using namespace plat::opos;

CPtrRotate::CPtrRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                       CPtrText** textHolder)
    : m_station(station), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_textHolder(textHolder)
{}

CPtrRotate::~CPtrRotate() = default;

CPtrBaseSetting* CPtrRotate::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

CPtrBaseSetting* CPtrRotate::GetSetting()
{
    // Built on first use because a virtual call from the constructor would not reach a derived
    // class's CreateSetting; m_setting owns the result.
    if (!m_setting) m_setting.reset(CreateSetting());
    return m_setting.get();
}

void CPtrRotate::SetRotation(LONG rotation)
{
    m_barcode = (rotation & PtrRotation::BarcodeFlag) ? 1 : 0;
    m_bitmap = (rotation & PtrRotation::BitmapFlag) ? 1 : 0;
    const LONG plain = rotation & ~(PtrRotation::BarcodeFlag | PtrRotation::BitmapFlag);
    // Any other value leaves the former rotation in place, though both flags have already changed.
    if (plain == PtrRotation::Normal || plain == PtrRotation::Rotate180) m_rotation = plain;
    m_stats = PTR_STATS_INFO{};
    m_jobDummySize = 0;
}

LONG CPtrRotate::Flush(CStringEx& out)
{
    out.clear();
    return OPOS_SUCCESS;
}

LONG CPtrRotate::AddPrintData(const CStringEx&) { return OPOS_E_ILLEGAL; }

LONG CPtrRotate::AddBitmap(const CStringEx&, LONG) { return OPOS_E_ILLEGAL; }

LONG CPtrRotate::AddBarcode(const CStringEx&, LONG) { return OPOS_E_ILLEGAL; }

}   // namespace posprinter
