// The scripted printer service object of the adapter's tests (BridgeScriptedSO.so, ProgID
// "BridgeTest.Printer.1"): it answers the names of a printer service object (ids from 0, as the
// second printer's), records every call with the BinaryConversion it had then, and answers as
// the test's script says. The test reaches the script through the module's export
// "bridgeTestScript".
#pragma once

#include "platform/base/Types.h"

#include <set>
#include <string>
#include <vector>

namespace unicodebridge::testing {

struct ScriptedCall {
    std::u16string name;
    std::vector<std::u16string> args;   // numbers in decimal; by-reference values after '&'
    LONG binaryConversion = 0;
};

struct PrinterScript {
    std::set<std::u16string> missing;   // names it does not answer to
    std::set<std::u16string> failing;   // names whose Invoke fails
    LONG unicodeAnswer = 1;
    LONG characterSet = 997;
    std::u16string characterSetList = u"437,858,997";
    LONG openServiceResult = 0;
    LONG openResult = 0;
    bool refuseBinaryConversion = false;
    LONG binaryConversion = 0;
    LONG resultCode = 0;
    std::vector<ScriptedCall> calls;
};

using ScriptAccess = PrinterScript* (*)();

}   // namespace unicodebridge::testing
