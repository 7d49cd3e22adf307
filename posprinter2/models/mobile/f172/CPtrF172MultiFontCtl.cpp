#include "posprinter2/models/mobile/f172/CPtrF172MultiFontCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontInstanceFactory.h"

#include <new>

namespace posprinter2 {

LONG CPtrF172MultiFontCtl::ApplyDefaultOptions()
{
    CPtrMobileCtl::ApplyDefaultOptions();
    ApplyDefaultCharacterSetOption(m_options, m_property);
    return plat::opos::OPOS_SUCCESS;
}

CPtrBaseInstanceFactory* CPtrF172MultiFontCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172MultiFontInstanceFactory;
}

void CPtrF172MultiFontCtl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

}   // namespace posprinter2
