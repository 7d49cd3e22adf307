// The property classes of the F47 family: the F17 family's classes with model id 151, no
// default-value page, the paper kind kept by the F47 receipt station (0x80018, 48 plain or 51
// marked) and the mark-feed capability it gives (CapRecPapercut 1; CapRecMarkFeed 13 for the
// label kinds 49 and 50, 8 for marks, else 0). The multilingual leaf has its own Thai font metrics,
// one row for each of the receipt's five fonts.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/f47/F47Ids.h"

#include <string>

namespace posprinter {

namespace f47 {
constexpr LONG ModelId = 151;
}   // namespace f47

class CPtrF47Property : public CPtrF17Property {
public:
    explicit CPtrF47Property(CSoProperty* base) : CPtrF17Property(base) {}
    ~CPtrF47Property() override;

    // 0x80018 from the receipt station whatever the station named.
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    // 0x80018 to the receipt, then the mark-feed capability; 0x80019 and 0x8001A to the receipt.
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // The family's values over the common defaults, the F47 receipt station; the single-byte
    // character sets by the Unicode flag.
    LONG InitProperties(const std::u16string& deviceName) override;
    void UpdateMarkFeedCapability() override;

protected:
    const char16_t* Description() const override;
};

class CPtrF47AnkProperty : public CPtrF47Property {
public:
    explicit CPtrF47AnkProperty(CSoProperty* base) : CPtrF47Property(base) {}
    ~CPtrF47AnkProperty() override;
};

class CPtrF47MltProperty : public CPtrF47Property {
public:
    explicit CPtrF47MltProperty(CSoProperty* base) : CPtrF47Property(base) {}
    ~CPtrF47MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    // The Thai metrics of the receipt font (0x80000): a font outside 0 to 4 has none (0).
    LONG GetLineAdjustValue(LONG id) override;
};

}   // namespace posprinter
