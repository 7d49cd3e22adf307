#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"

#include "platform/base/Strings.h"
#include "posprinter2/models/mobile/common/MultilingualLeaf.h"
#include "posprinter2/models/mobile/f172/CPtrF172InstanceFactory.h"

#include <new>

namespace posprinter2 {

CPtrBaseInstanceFactory* CPtrF172Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrF172InstanceFactory; }

void CPtrF172Ctl::ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) { delete factory; }

CPtrBaseInstanceFactory* CPtrF172AnkCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172AnkInstanceFactory;
}

CPtrBaseInstanceFactory* CPtrF172MltCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrF172MltInstanceFactory;
}

LONG CPtrF172MltCtl::VerifyDevice(LONG* otherModel, LONG* ext)
{
    const mobile::LeafParts parts{m_property, m_info, m_options};
    const mobile::IdentityCache cache = m_deviceInfo.valid ? mobile::IdentityCache::Cached : mobile::IdentityCache::Read;
    constexpr LONG kExternalFonts = 0x103FB;
    const auto characterSet = [&] {
        if (Property(kExternalFonts) != 0) {
            if (m_property) m_property->ApplyExtendedFontCharacterSet();
        } else {
            ApplyDefaultCharacterSet();
        }
    };
    if (otherModel) *otherModel = kSameModel;
    LONG model = -1;
    return mobile::VerifyMultilingualDevice(parts, cache, characterSet, [&] { VerifyFamilyDevice(); }, &model, ext);
}

void CPtrF172MltCtl::ApplyMultilingualFont()
{
    mobile::ApplyMultilingualFont({m_property, m_info, m_options}, mobile::FontSwitchTest::NonZero);
}

void CPtrF172MltCtl::SelectMultilingualFont(const std::u16string& name)
{
    mobile::SelectMultilingualFont({m_property, m_info, m_options}, plat::encode(CP_ACP, name));
}

}   // namespace posprinter2
