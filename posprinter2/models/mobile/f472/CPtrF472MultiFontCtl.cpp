#include "posprinter2/models/mobile/f472/CPtrF472MultiFontCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/f472/CPtrF472MultiFontInstanceFactory.h"

#include <new>

namespace posprinter2 {

LONG CPtrF472MultiFontCtl::ApplyDefaultOptions()
{
    CPtrF472Ctl::ApplyDefaultOptions();
    ApplyDefaultCharacterSetOption(m_options, m_property);
    return plat::opos::OPOS_SUCCESS;
}

CPtrBaseInstanceFactory* CPtrF472MultiFontCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF472MultiFontInstanceFactory;
}

void CPtrF472MultiFontCtl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

}   // namespace posprinter2
