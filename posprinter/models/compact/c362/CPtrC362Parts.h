// The C362 family's parts: the compact families' command builder and port part and the common
// rotation part under the family's own types, the C472 family's device-preparation steps (the
// multi-byte class reads only the paper width before its identity check), and the property classes:
// the compact values with model id 160 over the family's receipt station.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/text/CPtrRotate.h"

namespace posprinter {

class CPtrC362Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC362Rcmd() override;
};

class CPtrC362IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC362IO() override;
};

class CPtrC362Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC362Rotate() override;
};

class CPtrC362DevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC362DevicePreparationParts() = default;
    ~CPtrC362DevicePreparationParts() override;

protected:
    LONG PaperTypeNoReplyExt() const override { return plat::opos::OPOS_EX_WRONG_PRINTER; }
};

// The paper width only, then the multilingual identity check with the font-name table.
class CPtrC362MltDevicePreparationParts : public CPtrC362DevicePreparationParts {
public:
    CPtrC362MltDevicePreparationParts() = default;
    ~CPtrC362MltDevicePreparationParts() override;
    using CPtrC362DevicePreparationParts::VerifyDevice;
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override { return VerifyMultilingual(modelIndex, ext); }
};

// The family class reports the common ServiceObjectDescription and ServiceObjectVersion; the
// leaves their own description and at least version 1014001.
class CPtrC362Property : public CPtrCompactProperty {
public:
    explicit CPtrC362Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC362Property() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 160;
};

// The leaves' own description.
inline constexpr char16_t kC362Description[] = u"TALVO POS Printer OPOS Service Object - QV-C362 series";
template <class Base> using C362LeafProperty = CompactLeafProperty<Base, kC362Description>;

class CPtrC362AnkProperty : public C362LeafProperty<CPtrC362Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC362MltProperty : public C362LeafProperty<CPtrC362Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

    // The one multilingual font of the family.
    static constexpr const char16_t* kFonts = u"CHINA GB18030";

protected:
    bool AnswersFontName() const override { return true; }
};

}   // namespace posprinter
