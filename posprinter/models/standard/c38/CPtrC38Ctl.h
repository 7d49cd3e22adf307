// The control classes of the C38 and C382 families: one design, with the C382 generation's
// differences as parameters (C38Generation in C38Steps.h). The device names and the classes they
// get are in the family lists of posprinter/CPtrFamilyApps.cpp.
//
// The controls run on the compact control (models/shared/) for its part factory and
// identity steps, with the common control's initialisation, clearing and release. The slot names
// the family's steps have in the common control:
//
//   ReadPowerNotifySetting      CheckMemorySwitch        EnablePowerNotify      WriteMemorySwitch
//   ReadPaperWidthSetting       ReadPaperWidth           WritePaperWidthSetting WritePaperWidth
//   ReadPaperTypeSetting        CheckCustomValue116      WritePaperTypeSetting  WritePaperType
//   ReadMultilingualSetting     ReadCustomValue7         ApplyMultilingualSupport ApplyCustomValue
//   SetAlternateFontMode        SetMultilingualFontMode  ApplyMultilingualFontOption OnOpenHook
//   CheckPrinterSettings        CheckDeviceSettings      IsDrawerKickAvailable  IsAutoPowerPort
//
// The multi-byte controls take the family's multi-byte builder, port part and property class, the
// family's transactions for the three stations, and the multi-byte text part and receipt rotation
// and page-mode parts of models/standard/common/ (the slip's stay). The plain C382 control
// prints through the C382 text part.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/shared/CompactMultilingual.h"
#include "posprinter/models/standard/c38/C38Steps.h"
#include "posprinter/models/standard/common/CPtrMultiBytePageMode.h"
#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"
#include "posprinter/models/standard/common/CPtrMultiByteText.h"

#include <string>

namespace posprinter {

namespace c38parts {
extern const CompactFamily kC38Family, kC382Family;
extern const CompactPartClasses kC38, kC38Mlt, kC382, kC382Mlt;
}   // namespace c38parts

class CPtrC38Ctl : public CPtrCompactCtl {
public:
    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC38Ctl() override;

    // The common control's initialisation, clearing and release.
    LONG InitializeDevice(LONG* ext) override;
    LONG ClearOutput(LONG* ext) override;
    LONG Release(LONG* ext) override;
    // C38: the power-on notification, the paper width read and written, the multilingual setting.
    // C382: the power-on notification, the paper width read, the paper type read (no reply: 10003)
    // and written, the multilingual setting. ext 1 after any rewrite: each restarts the printer.
    LONG CheckDeviceSettings(LONG* ext) override;
    // GS I q; off without asking while 0x10007 is 0.
    LONG CheckMemorySwitch(LONG* on, LONG* ext) override;
    // GS I n for the paper width, the setting record (held port, 784), the restart wait (30 s in
    // group "Ptrs_E", else 10 s); ext 1 once the printer is back.
    LONG WriteMemorySwitch(LONG* ext) override;
    // The common width read.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    // The common identity check and firmware notices.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // C382: the drawer kick on every port; C38: the common rule.
    LONG IsAutoPowerPort() override;
    // The family's parts, then the common ones; C382 then takes its own text part. 106 when a part
    // cannot be made.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;

protected:
    virtual const C38Generation& Generation() const { return kC38Generation; }
    const CompactFamily& Family() const override { return c38parts::kC38Family; }
    const CompactPartClasses& PartClasses() const override { return c38parts::kC38; }
};

class CPtrC382Ctl : public CPtrC38Ctl {
public:
    using CPtrC38Ctl::CPtrC38Ctl;
    ~CPtrC382Ctl() override;

protected:
    const C38Generation& Generation() const override { return kC382Generation; }
    const CompactFamily& Family() const override { return c38parts::kC382Family; }
    const CompactPartClasses& PartClasses() const override { return c38parts::kC382; }
};

// The multi-byte operations over either generation's control: the option's font at open
// (OnOpenHook) and "CHINA GB18030" as 0x203EB when OptionMultilingualFont is empty (InitClass,
// from CompactMultilingual), the family's identity and font names, the multilingual query without
// an option test, CharacterSet written by the application, and (C382) the paper width read into
// the receipt's record.
template <class Base, class Parts>
class C38Multilingual : public CompactMultilingual<Base, MultilingualPulse::Common> {
public:
    using CompactMultilingual<Base, MultilingualPulse::Common>::CompactMultilingual;

    // The family's transactions first, the parts of the plain control, the font name (0x203EB),
    // then the multi-byte text, rotation and page-mode parts in place of the common ones, each only
    // where the control holds one. 106 when a part cannot be made.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;

    // C38: the plain step, then the multilingual setting asked again.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // C382: GS I n; bit 0 of its byte 2 as the receipt's 0x40004, the bitmap-union value 13, width -1.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    LONG ReadCustomValue7(LONG* value, LONG* ext) override;
    void SelectMultilingualCodePage(const std::string& fontName) override;
    // CharacterSet: open, claimed and enabled (else ResultCode the state's error, extended 0), the
    // store's write, the port part's settings stale while the Thai one-pass mode is on.
    void SetPropertyNumber(LONG index, LONG value) override;
    LONG IsAutoPowerPort() override { return Base::IsAutoPowerPort(); }

    // The value the bitmap merging takes once the printer told its paper width (0: not yet).
    LONG BitmapUnionValue() const { return m_bitmapUnion; }

private:
    LONG m_bitmapUnion = 0;
};

// The multi-byte parts of each generation.
struct C38MultiByteParts {
    using Text = CPtrC38MltText;
    using Rotate = CPtrC38MltRotate;
    using PageMode = CPtrC38MltPageMode;
    using Transaction = CPtrC38MltTransaction;
};
struct C382MultiByteParts {
    using Text = CPtrC382MltText;
    using Rotate = CPtrC382MltRotate;
    using PageMode = CPtrC382MltPageMode;
    using Transaction = CPtrC382MltTransaction;
};

class CPtrC38MltCtl : public CompactLeaf<C38Multilingual<CPtrC38Ctl, C38MultiByteParts>, c38parts::kC38Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC382MltCtl
    : public CompactLeaf<C38Multilingual<CPtrC382Ctl, C382MultiByteParts>, c38parts::kC382Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class C38Multilingual<CPtrC38Ctl, C38MultiByteParts>;
extern template class C38Multilingual<CPtrC382Ctl, C382MultiByteParts>;

}   // namespace posprinter
