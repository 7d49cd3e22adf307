// The F472 mobile receipt family: the mobile control without GS P, the paper layout and the mark
// feed (700, 701 and MarkFeed are the common control's answers), the paper index 0 without asking
// the printer (so the restart's mark after a switch-8 write initialises the printer again), no
// cutter step, and the default receipt font from "OptionDefaultRecFontIndex". The single-byte leaf
// differs by its part factory, the multilingual leaf also checks the printer's multilingual font.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileCtl.h"
#include "posprinter2/models/shared/MultilingualLeafCtl.h"

namespace posprinter2 {

class CPtrF472Ctl : public CPtrMobileCtl {
public:
    // No GS P, no command 121, no paper layout, no mark feed.
    static constexpr MobileControlForm kForm{false, false, false, false};

    CPtrF472Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CPtrMobileCtl(owner, baseProperty, events, kForm)
    {
    }

    LONG ReadMemorySwitch8(LONG* index, LONG* ext) override;
    void VerifyFamilyDevice() override {}
    LONG ApplyDefaultOptions() override;
    void ApplyDefaultRecLineChars() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    void ReleaseInstanceFactory(CPtrBaseInstanceFactory* factory) override;

protected:
    // The multi-font edition: the same family with its own form.
    CPtrF472Ctl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events, const MobileControlForm& form)
        : CPtrMobileCtl(owner, baseProperty, events, form)
    {
    }
};

class CPtrF472AnkCtl : public CPtrF472Ctl {
public:
    using CPtrF472Ctl::CPtrF472Ctl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

// The options' font applies with 0x1000D exactly 1.
class CPtrF472MltCtl : public CPtrMultilingualLeafCtl<CPtrF472Ctl, mobile::FontSwitchTest::One> {
public:
    using CPtrMultilingualLeafCtl::CPtrMultilingualLeafCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

namespace mobile {

// "OptionDefaultRecFontIndex" (1038, unless absent or -1) as the receipt's font index (0 when it
// is beyond RecLineCharsList), then RecLineChars from the list by the chosen font's number and
// RecLineHeight from its height.
void ApplyDefaultRecFontIndex(printerkit::CPtrOptions* options, CPtrBaseProperty* property);

}   // namespace mobile

}   // namespace posprinter2
