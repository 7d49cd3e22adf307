// The property store of this service's printer: the kit's store with one station object, the
// receipt. Station index 0 is the receipt; any other index is the device level. A station value
// asked while the receipt's object is missing (no device key, or it could not be made) answers 0,
// an empty text, or 106/0 for the application's write; nothing reaches a missing object. The
// service's own ReplaceMultiByteCodePage replaces the code page it set last in the character-set
// list, so the list keeps the current CharacterSet however often the code page changes.
#pragma once

#include "printerkit/parts/CPtrCommonProperty.h"

namespace posprinter2 {

class CPtrCommonProperty : public printerkit::CPtrCommonProperty {
public:
    explicit CPtrCommonProperty(printerkit::CSoProperty* base);

    // 0, or 106 when the device key was read but the receipt's object could not be made (the open
    // fails with it).
    LONG ReadRegistrySettings(const std::u16string& deviceName) override;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;

    // Only the receipt (2) can hold page mode.
    void SetPageModeStation(LONG value, LONG internal) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;
};

}   // namespace posprinter2
