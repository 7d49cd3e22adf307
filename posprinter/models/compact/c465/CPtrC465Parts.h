// The C465 family's parts: the compact families' command builder with the two-colour selection,
// the compact port part, the C472 family's device-preparation steps followed by the Thai pass mode
// (the multilingual class with the multilingual identity check), and the property classes: the
// compact values with model id 32 and firmware reference 100 over the family's receipt station.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"

namespace posprinter {

class CPtrC465Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC465Rcmd() override;

    // 39: GS ( N 2 0 0x30 0x32 for the second colour (1), 0x31 for the first (0), on a station
    // with two colours; nothing otherwise.
    void MakePrintColor(CStringEx& out, LONG station, LONG colour, LONG p2) override;
};

class CPtrC465IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC465IO() override;
};

class CPtrC465DevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC465DevicePreparationParts() = default;
    ~CPtrC465DevicePreparationParts() override;
    using CPtrC472DevicePreparationParts::VerifyDevice;
    // The paper width and type, then the Thai pass mode.
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override;

protected:
    LONG PaperTypeNoReplyExt() const override { return plat::opos::OPOS_EX_WRONG_PRINTER; }
};

class CPtrC465MltDevicePreparationParts : public CPtrC465DevicePreparationParts {
public:
    CPtrC465MltDevicePreparationParts() = default;
    ~CPtrC465MltDevicePreparationParts() override;
    using CPtrC465DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override { return VerifyMultilingual(modelIndex, ext); }
};

// The family class reports the common ServiceObjectDescription and ServiceObjectVersion; the
// leaves their own description and at least version 1014001.
class CPtrC465Property : public CPtrCompactProperty {
public:
    explicit CPtrC465Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC465Property() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 32;
};

// The leaves' own description.
inline constexpr char16_t kC465Description[] = u"TALVO POS Printer OPOS Service Object - QV-C46V series";
template <class Base> using C465LeafProperty = CompactLeafProperty<Base, kC465Description>;

class CPtrC465AnkProperty : public C465LeafProperty<CPtrC465Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC465MltProperty : public C465LeafProperty<CPtrC465Property> {
public:
    using CompactLeafProperty::CompactLeafProperty;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    bool AnswersFontName() const override { return true; }
};

}   // namespace posprinter
