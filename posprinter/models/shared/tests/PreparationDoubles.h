// Doubles of the device-preparation parts' tests: a property store that records the code page and
// the character-set re-application it is given, and the kit's information part answering from
// tables.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/TableInfo.h"

namespace posprinter::testing {

class RecordingProperty : public printerkit::testing::NamedProperty {
public:
    void ReplaceMultiByteCodePage(LONG codePage) override { replaced = codePage; }
    void ApplyExtendedFontCharacterSet() override { ++reapplied; }
    LONG replaced = 0;
    int reapplied = 0;
};

using printerkit::testing::TableInfo;

}   // namespace posprinter::testing
