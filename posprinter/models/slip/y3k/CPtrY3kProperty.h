// The property stores of the Y3k hybrid slip printers (model 65): the slip printers' store with
// the family's stations (a thermal receipt, the slip with its normal and endorsement font sets, a
// plain journal) and one slip object for the whole form. The firmware number (0x1000A) is 32
// while the stations are set up, then 41. The endorsement font is the slip object's choice.
//
// CPtrY3kAnkProperty (the single-byte leaf) raises ServiceObjectVersion to at least 1014001 and
// answers the family's service description; the base store answers both as the kit does.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/slip/common/CPtrY8kProperty.h"

namespace posprinter {

class CPtrY3kProperty : public CPtrY8kProperty {
public:
    using CPtrY8kProperty::CPtrY8kProperty;
    ~CPtrY3kProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // 1, or 0 when a station object cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;
    // The slip object's endorsement fonts (on) or normal fonts; 106 with 10006 without a slip.
    LONG SelectEndorseFont(LONG on, LONG* extended) override;

    static constexpr LONG kModelId = 0x41;
    static constexpr LONG kFirmwareNumber = 41;
};

class CPtrY3kAnkProperty : public CPtrY3kProperty {
public:
    using CPtrY3kProperty::CPtrY3kProperty;
    ~CPtrY3kAnkProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;

    static constexpr const char16_t* kDescription =
        u"TALVO POS Printer OPOS Service Object (hybrid slip printers with stamp), Copyright TALVO Corporation";
};

}   // namespace posprinter
