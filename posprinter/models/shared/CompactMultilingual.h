// The multilingual controls of the compact families: one two-byte code page, or a Thai or
// Vietnamese font, chosen by OptionMultilingualFont and by what the printer reports. A family
// instantiates the template over its family control and its 42-column base
// (CompactMultilingualImpl.h) with its drawer-pulse rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>

namespace posprinter {

// The drawer pulse of DirectIO 1001: on any configured port (the C472 rule) or by the common rule.
enum class MultilingualPulse { AnyPort, Common };

template <class Base, MultilingualPulse Pulse> class CompactMultilingual : public Base {
public:
    using Base::Base;

    // The font name when OptionMultilingualFont is empty.
    static constexpr const char16_t* kDefaultFont = u"CHINA GB18030";

    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // SetupMultilingualFont: the option's font at open.
    void OnOpenHook() override;
    LONG IsAutoPowerPort() override;
    void SelectMultilingualCodePage(const std::string& fontName) override;

private:
    std::u16string FontOptionText() const;
};

}   // namespace posprinter
