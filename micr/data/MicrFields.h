// One parsed MICR line: the values of the OPOS MICR data properties.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace micr {

enum : DWORD {
    kCheckPersonal = 1,
    kCheckBusiness = 2,
    kCheckUnknown = 99,
};
enum : DWORD {
    kCountryUnknown = 99,
    kCountryCMC7 = 4,
};

struct MicrFields {
    std::string rawData, accountNumber, amount, bankNumber, serialNumber, epc, transitNumber;
    DWORD checkType = kCheckUnknown;
    DWORD countryCode = kCountryUnknown;
    bool operator==(const MicrFields&) const = default;
};

}   // namespace micr
