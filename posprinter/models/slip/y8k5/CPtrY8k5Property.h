// The property stores of the QV-Y8111V and QV-Y8111IV printers: the third Y8k generation's values
// (model 36, firmware number 41, the Unicode lists, ServiceObjectVersion at least 1014001) over the
// family's own station objects. The single-byte stores keep the slip's face and reverse side
// (SlpPrintSide 2 makes the reverse side answer for the slip); SelectEndorseFont goes to the
// reverse side. The multilingual stores have one slip object for both sides (no endorsement font:
// 106 with 10006) and their own list of multilingual fonts (0x800001).
#pragma once

#include "posprinter/models/slip/common/CPtrY8kProperty.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

// A family's single-byte store: its receipt, slip face and reverse-side station classes.
template <class ReceiptStation, class FaceStation, class ReverseStation>
class CPtrY8k5FamilyProperty : public CPtrY8k3Property {
public:
    using CPtrY8k3Property::CPtrY8k3Property;

    LONG InitProperties(const std::u16string& deviceName) override
    {
        std::lock_guard guard(Lock());
        if (!CreateStation<ReceiptStation>(0) || !CreateSlipSides<FaceStation, ReverseStation>(deviceName)) return 0;
        return CPtrY8k3Property::InitProperties(deviceName);
    }
    // The reverse side's endorsement font; 106 with 10006 without a reverse side.
    LONG SelectEndorseFont(LONG on, LONG* extended) override
    {
        std::lock_guard guard(Lock());
        if (CPtrStCommonProperty* rear = RearSlip()) return rear->SelectEndorseFont(on, extended);
        return CPtrY8k3Property::SelectEndorseFont(on, extended);
    }
};

// A family's multilingual store: its receipt and multilingual slip classes, its font list.
template <class ReceiptStation, class MltSlipStation, const char16_t* Fonts>
class CPtrY8k5FamilyMltProperty : public CPtrY8k3MltProperty {
public:
    using CPtrY8k3MltProperty::CPtrY8k3MltProperty;

    LONG InitProperties(const std::u16string& deviceName) override
    {
        std::lock_guard guard(Lock());
        if (!CreateStation<ReceiptStation>(0) || !CreateStation<MltSlipStation>(1)) return 0;
        if (CPtrY8k3MltProperty::InitProperties(deviceName) == 0) return 0;
        SetPropertyString(pid::MultilingualFontItems, Fonts, -1, 1);
        return 1;
    }
};

inline constexpr char16_t kY8k5MultilingualFonts[] = u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5";
inline constexpr char16_t kY8k4MultilingualFonts[] = u"CHINA GB2312,TAIWAN BIG-5";

using CPtrY8k5Property = CPtrY8k5FamilyProperty<CPtrY8k5StReceiptProperty, CPtrY8k5StSlipProperty, CPtrY8k5StSlipRevProperty>;
using CPtrY8k5AnkProperty = CPtrY8k5Property;
using CPtrY8k5MltProperty =
    CPtrY8k5FamilyMltProperty<CPtrY8k5StReceiptProperty, CPtrY8k5MltStSlipProperty, kY8k5MultilingualFonts>;
using CPtrY8k4Property = CPtrY8k5FamilyProperty<CPtrY8k4StReceiptProperty, CPtrY8k4StSlipProperty, CPtrY8k4StSlipRevProperty>;
using CPtrY8k4AnkProperty = CPtrY8k4Property;
using CPtrY8k4MltProperty =
    CPtrY8k5FamilyMltProperty<CPtrY8k4StReceiptProperty, CPtrY8k4MltStSlipProperty, kY8k4MultilingualFonts>;

}   // namespace posprinter
