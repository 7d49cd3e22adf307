// A printer information part for the tests of the device preparation: it answers its numbers
// and texts from tables (a missing entry: 106) and counts its reads.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <map>
#include <string>

namespace posprinter2::testing {

class TableInfo : public printerkit::CPtrBaseInfo {
public:
    std::map<LONG, std::string> texts;
    std::map<LONG, LONG> numbers;
    int reads = 0;
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        ++reads;
        return plat::opos::OPOS_SUCCESS;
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
};

}   // namespace posprinter2::testing
