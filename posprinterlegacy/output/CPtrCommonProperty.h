// The legacy printer's property store: the kit's store (printerkit::CPtrCommonProperty) in this
// service's form. The OPOS common values live in the base's common property object (ids 1-14,
// 501-505, texts 1000001-1000004, ResultCode and ResultCodeExtended of every application write);
// the printer-wide values, the maker values 0x10000-0x1000F and the code overrides 0x20000-0x20001
// here; every station value in one station object per station (receipt 0, slip 1, journal 2, this
// service's CPtrStCommonProperty), made by InitProperties. Internal calls (flag 1) take and give
// values as stored and may write read-only ones; application calls (flag 0) change only what
// OPOS lets an application write, convert station values by MapMode and leave their result.
//
// ReadRegistrySettings is the open's InitDevice: InitProperties, the device key's "Custom"
// values, the character-set list parsed, the device name (after the last backslash, upper case)
// and the manual-reset event "<device name>:State", set while State is neither closed nor idle.
// ReplaceMultiByteCodePage replaces the code page it set last in CharacterSetList. The maker
// value 0x10005 (the line-start form) starts at 0 until a model sets it. Thread-safe: one lock
// serialises every call.
#pragma once

#include "posprinterlegacy/output/CPtrStCommonProperty.h"
#include "printerkit/parts/CPtrCommonProperty.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrCommonProperty : public printerkit::CPtrCommonProperty {
public:
    // base: the common property object (not owned; null in unit tables: common values read 0).
    explicit CPtrCommonProperty(printerkit::CSoProperty* base);
    ~CPtrCommonProperty() override;

    // CapCharacterSet (8548) answers the application what the device key set.
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;

protected:
    // This service's station objects; a model's class makes its own.
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override;
};

}   // namespace posprinterlegacy
