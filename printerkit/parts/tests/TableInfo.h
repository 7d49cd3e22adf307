// A printer information part for the device-preparation tests of both services: it answers its
// numbers and texts from tables (a type not in them is refused, 106); the read answers readResult
// and is counted.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <map>
#include <string>

namespace printerkit::testing {

class TableInfo : public CPtrBaseInfo {
public:
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        ++reads;
        return readResult;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        auto it = texts.find(type);
        if (it == texts.end()) return plat::opos::OPOS_E_ILLEGAL;
        text = it->second;
        return plat::opos::OPOS_SUCCESS;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        auto it = numbers.find(type);
        if (it == numbers.end()) return plat::opos::OPOS_E_ILLEGAL;
        *value = it->second;
        return plat::opos::OPOS_SUCCESS;
    }
    LONG ReadExtendedInfo(LONG* ext) override
    {
        *ext = 0;
        return plat::opos::OPOS_SUCCESS;
    }
    LONG readResult = plat::opos::OPOS_SUCCESS;
    int reads = 0;
    std::map<LONG, LONG> numbers;
    std::map<LONG, std::string> texts;
};

}   // namespace printerkit::testing
