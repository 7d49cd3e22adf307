// The multilingual leaf of a mobile family control, written once over the family's control: the
// multilingual check at enabling (the family's own step, VerifyFamilyDevice, after it), the
// options' font at open under the family's switch test, and the font names by the one table.
#pragma once

#include "platform/base/Strings.h"
#include "posprinter2/models/shared/MultilingualLeaf.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>

namespace posprinter2 {

template <class Family, mobile::FontSwitchTest kFontSwitch> class CPtrMultilingualLeafCtl : public Family {
public:
    using Family::Family;

    LONG VerifyDevice(LONG* otherModel, LONG* ext) override
    {
        const mobile::LeafParts parts{this->m_property, this->m_info, this->m_options};
        const mobile::IdentityCache cache =
            this->m_deviceInfo.valid ? mobile::IdentityCache::Cached : mobile::IdentityCache::Read;
        const auto characterSet = [&] {
            if (this->Property(printerkit::pid::ReapplyCharacterSet) != 0) {
                if (this->m_property) this->m_property->ApplyExtendedFontCharacterSet();
            } else {
                this->ApplyDefaultCharacterSet();
            }
        };
        if (otherModel) *otherModel = kSameModel;
        LONG model = -1;
        return mobile::VerifyMultilingualDevice(parts, cache, characterSet, [&] { this->VerifyFamilyDevice(); },
                                                &model, ext);
    }
    void ApplyMultilingualFont() override
    {
        mobile::ApplyMultilingualFont({this->m_property, this->m_info, this->m_options}, kFontSwitch);
    }
    void SelectMultilingualFont(const std::u16string& name) override
    {
        mobile::SelectMultilingualFont({this->m_property, this->m_info, this->m_options}, plat::encode(CP_ACP, name));
    }
};

}   // namespace posprinter2
