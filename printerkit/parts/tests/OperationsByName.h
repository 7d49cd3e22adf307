// The operations of a printer control that the services' test controls answer by name alone: each
// override hands its name to the test control's answer(name, ext), which logs it and answers what
// the test's script says. Control: the printer control face the test control stands for.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Unknown.h"

#include <mutex>
#include <string>
#include <vector>

namespace printerkit::testing {

// What a test control's operation answers: its result code and extended code.
struct Answer {
    LONG rc = 0;
    LONG ext = 0;
};

template <class Control> class OperationsByName : public Control {
public:
    LONG SetLogo(LONG, const std::string&, LONG* e) override { return answer("SetLogo", e); }
    LONG SetBitmap(LONG, LONG, const std::string&, LONG, LONG, LONG* e) override
    {
        return answer("SetBitmap", e);
    }
    LONG ValidateData(LONG, const std::string&, LONG* e) override { return answer("ValidateData", e); }
    LONG TransactionPrint(LONG, LONG, LONG* e) override { return answer("TransactionPrint", e); }
    LONG PrintBitmap(LONG, const std::string&, LONG, LONG, LONG* e) override
    {
        return answer("PrintBitmap", e);
    }
    LONG DrawRuledLine(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG* e) override
    {
        return answer("DrawRuledLine", e);
    }
    LONG PrintBarCode(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG, LONG* e) override
    {
        return answer("PrintBarCode", e);
    }
    LONG RotatePrint(LONG, LONG, LONG* e) override { return answer("RotatePrint", e); }
    LONG CutPaper(LONG, LONG* e) override { return answer("CutPaper", e); }
    LONG EndRemoval(LONG* e) override { return answer("EndRemoval", e); }
    LONG BeginRemoval(LONG, LONG* e) override { return answer("BeginRemoval", e); }
    LONG EndInsertion(LONG* e) override { return answer("EndInsertion", e); }
    LONG BeginInsertion(LONG, LONG* e) override { return answer("BeginInsertion", e); }
    LONG PrintImmediate(LONG, const std::string&, LONG* e) override { return answer("PrintImmediate", e); }
    LONG PrintTwoNormal(LONG, const std::string&, const std::string&, LONG* e) override
    {
        return answer("PrintTwoNormal", e);
    }
    LONG MarkFeed(LONG, LONG* e) override { return answer("MarkFeed", e); }
    LONG ChangePrintSide(LONG, LONG* e) override { return answer("ChangePrintSide", e); }
    LONG ClearOutput(LONG* e) override { return answer("ClearOutput", e); }
    LONG CheckHealth(LONG, LONG* e) override { return answer("CheckHealth", e); }
    LONG ResetStatistics(const std::string&, LONG* e) override { return answer("ResetStatistics", e); }
    LONG RetrieveStatistics(BSTR*, LONG* e) override { return answer("RetrieveStatistics", e); }
    LONG UpdateStatistics(const std::string&, LONG* e) override { return answer("UpdateStatistics", e); }
    LONG ClearPrintArea(LONG* e) override { return answer("ClearPrintArea", e); }
    LONG PageModePrint(LONG, LONG* e) override { return answer("PageModePrint", e); }
    LONG UpdateFirmware(const std::string&, LONG* e) override { return answer("UpdateFirmware", e); }
    LONG InitializeDevice(LONG* e) override { return answer("InitializeDevice", e); }
    LONG SetupDevice(LONG* e) override { return answer("SetupDevice", e); }

protected:
    // The operation `name` logged and answered: its result code, its extended code through ext.
    virtual LONG answer(const char* name, LONG* ext) = 0;
};

// A test script's log (its `log` under its `mutex`), read and emptied.
template <class Script> std::vector<std::string> logOf(Script& script)
{
    std::lock_guard lock(script.mutex);
    return script.log;
}
template <class Script> void clearLogOf(Script& script)
{
    std::lock_guard lock(script.mutex);
    script.log.clear();
}

}   // namespace printerkit::testing
