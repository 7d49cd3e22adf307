#include "posprinter2/models/mobile/f172multifont/CPtrF172MultiFontCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/f172multifont/CPtrF172MultiFontInstanceFactory.h"

#include <new>

namespace posprinter2 {

void mobile::ApplyDefaultCharacterSetOption(printerkit::CPtrOptions* options, CPtrBaseProperty* property)
{
    constexpr LONG kOptionDefaultCharacterSet = 1039, kReceipt = 0;
    LONG value = -1;
    if (options && options->GetOption(kOptionDefaultCharacterSet, &value) != plat::opos::OPOS_SUCCESS) value = -1;
    if (property) property->SetPropertyNumber(kOptionDefaultCharacterSet, value, kReceipt, 0);
}

LONG CPtrF172MultiFontCtl::ApplyDefaultOptions()
{
    CPtrMobileCtl::ApplyDefaultOptions();
    mobile::ApplyDefaultCharacterSetOption(m_options, m_property);
    return plat::opos::OPOS_SUCCESS;
}

CPtrBaseInstanceFactory* CPtrF172MultiFontCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172MultiFontInstanceFactory;
}

void CPtrF172MultiFontCtl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

}   // namespace posprinter2
