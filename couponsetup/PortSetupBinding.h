// The link hub service's port set-up library, loaded from the service's folder for one call and
// bound by name. All eight entry points must be there, also those the coupon calls never use.
#pragma once

#include "platform/base/Types.h"

namespace couponsetup {

using EnumPortNameFn = DWORD (*)(DWORD, DWORD*, char16_t*);
using GetSetupNumberFn = DWORD (*)(DWORD, const char16_t*, DWORD, DWORD*);
using GetSetupStringFn = DWORD (*)(DWORD, const char16_t*, DWORD, DWORD*, char16_t*);
using EnumCustomValueFn = DWORD (*)(DWORD, const char16_t*, DWORD*, char16_t*);
using GetCustomNumberFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*);
using GetCustomStringFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*, char16_t*);
using GetCustomBinaryFn = DWORD (*)(DWORD, const char16_t*, const char16_t*, DWORD*, BYTE*);
using DelCustomValueFn = DWORD (*)(DWORD, const char16_t*, const char16_t*);

class PortSetupBinding {
public:
    PortSetupBinding() = default;
    ~PortSetupBinding();
    PortSetupBinding(const PortSetupBinding&) = delete;
    PortSetupBinding& operator=(const PortSetupBinding&) = delete;

    // <ProgramFiles>/TALVO/linkhubservice/PortSetupLib.DLL (names found without regard to case);
    // false when the folder, the library or one of the entry points is missing.
    bool Load();

    HMODULE module = nullptr;
    EnumPortNameFn enumPortName = nullptr;
    GetSetupNumberFn getPortSetupLibNumber = nullptr;
    GetSetupStringFn getPortSetupLibString = nullptr;
    EnumCustomValueFn enumCustomValue = nullptr;
    GetCustomNumberFn getCustomValueNumber = nullptr;
    GetCustomStringFn getCustomValueString = nullptr;
    GetCustomBinaryFn getCustomValueBinary = nullptr;
    DelCustomValueFn delCustomValue = nullptr;

private:
    void Unload();
};

}   // namespace couponsetup
