// Doubles of the device-preparation parts' tests: a property store that records the code page and
// the character-set re-application it is given, and an information part answering from tables.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <map>
#include <string>

namespace posprinter::testing {

class RecordingProperty : public printerkit::testing::NamedProperty {
public:
    void ReplaceMultiByteCodePage(LONG codePage) override { replaced = codePage; }
    void ApplyExtendedFontCharacterSet() override { ++reapplied; }
    LONG replaced = 0;
    int reapplied = 0;
};

// Texts and numbers by information type; a type not in the tables is refused (106). The read
// answers readResult and is counted.
class InfoDouble : public CPtrBaseInfo {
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

}   // namespace posprinter::testing
