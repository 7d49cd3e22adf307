// The printer brought up again after a firmware operation: the order of a service's steps, the
// second initialisation after settings that restarted the printer, and which failure is reported.
#include "printerkit/parts/tests/IoFixture.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/FirmwareUpdate.h"

#include <string>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// The default is plain success. For the settings step an ext of 1 beside a successful rc says that
// the printer was restarted.
struct StepResult {
    LONG rc = OPOS_SUCCESS;
    LONG ext = 0;
};

class FirmwareRestoreTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        io = OpenIO();
    }
    // Steps that log their names and answer from the row: the status's first and later answers,
    // the first initialisation's, the settings'.
    PrinterRestoreSteps Steps(StepResult firstStatus, StepResult laterStatus, StepResult firstInit,
                              StepResult settings, StepResult verify)
    {
        PrinterRestoreSteps s;
        // Writes the code on success too, since the settings step reports its restart that way.
        auto answer = [](StepResult r, LONG* ext) {
            *ext = r.ext;
            return r.rc;
        };
        // The answers are copied into the function, but the log is reached through the fixture, so
        // the steps must not outlive it.
        s.realtimeStatus = [=, this](LONG* code) {
            // The log doubles as the call counter, so this has to be read before the name is
            // appended; afterwards no call would look like the first.
            const bool first = log.find("status") == std::string::npos;
            log += "status ";
            return answer(first ? firstStatus : laterStatus, code);
        };
        s.initialize = [=, this](LONG* ext) {
            const bool first = log.find("init") == std::string::npos;
            log += "init ";
            // Only the first initialisation can be made to fail; a second one, after a restart,
            // succeeds.
            return answer(first ? firstInit : StepResult{}, ext);
        };
        s.applySettings = [=, this](LONG* ext) {
            log += "settings ";
            return answer(settings, ext);
        };
        s.verify = [=, this](LONG* model, LONG* ext) {
            // Logs the model as it was passed in, so the expected text verify(-1) also checks the
            // value the restore starts with.
            log += "verify(" + std::to_string(*model) + ") ";
            return answer(verify, ext);
        };
        s.setup = [=, this](LONG* ext) {
            log += "setup ";
            return answer({}, ext);
        };
        s.resendImages = [=, this](LONG station, LONG* ext) {
            log += "images" + std::to_string(station) + " ";
            return answer({}, ext);
        };
        return s;
    }
    std::unique_ptr<TestIO> io;
    std::string log;
};

TEST_F(FirmwareRestoreTest, StepsAndTheFailureReported)
{
    const StepResult ok;
    const StepResult notReady{OPOS_E_ILLEGAL, OPOS_EX_NOT_READY};
    const StepResult off{OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF};
    const StepResult timeout{OPOS_E_TIMEOUT, 0};
    const char* all = "status init settings verify(-1) setup images0 images1 ";
    struct Row {
        int line;
        StepResult firstStatus, laterStatus, firstInit, settings, verify;
        LONG rc, ext;
        const char* steps;
        const char* source;
    };
    // Rows 3 to 5 share a first initialisation that times out and differ in the second status.
    // Good or not ready leaves OPOS_E_TIMEOUT as the result; printer off replaces it with
    // OPOS_E_ILLEGAL and its own code. In row 1 the settings answer with ext 1, which adds a
    // second init to the steps, yet the final ext is 0.
    const Row rows[] = {
        {/* 0 */ __LINE__, ok, ok, ok, ok, ok, OPOS_SUCCESS, 0, all, "every step, both stations' images"},
        {/* 1 */ __LINE__,
         ok,
         ok,
         ok,
         {OPOS_SUCCESS, 1},
         ok,
         OPOS_SUCCESS,
         0,
         "status init settings init verify(-1) setup images0 images1 ",
         "settings that restarted the printer: initialised once more"},
        {/* 2 */ __LINE__, off, ok, ok, ok, ok, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "status ",
         "a failed status ends it with its code"},
        {/* 3 */ __LINE__, ok, ok, timeout, ok, ok, OPOS_E_TIMEOUT, 0, "status init status ",
         "a failed initialisation with a good status: the initialisation's result"},
        {/* 4 */ __LINE__, ok, notReady, timeout, ok, ok, OPOS_E_TIMEOUT, 0, "status init status ",
         "a printer only not ready: still the initialisation's result"},
        {/* 5 */ __LINE__, ok, off, timeout, ok, ok, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF,
         "status init status ", "a printer off after a failed initialisation: the status's failure"},
        {/* 6 */ __LINE__,
         ok,
         ok,
         ok,
         {OPOS_E_FAILURE, 0},
         ok,
         OPOS_E_FAILURE,
         0,
         "status init settings ",
         "failed settings end it"},
        {/* 7 */ __LINE__,
         ok,
         ok,
         ok,
         ok,
         {OPOS_E_ILLEGAL, 10003},
         OPOS_E_ILLEGAL,
         10003,
         "status init settings verify(-1) ",
         "another device: no set-up"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // Needed for more than tidy output: a name left over from the row before would make the
        // first status or init answer as a later one.
        log.clear();
        LONG claimed = 1;
        LONG ext = -1;
        const PrinterRestoreSteps steps =
            Steps(row.firstStatus, row.laterStatus, row.firstInit, row.settings, row.verify);
        EXPECT_EQ(RestorePrinterAfterFirmware(*io, claimed, steps, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        // Comparing the whole log checks the order and also that no step runs after the one that
        // failed.
        EXPECT_EQ(log, row.steps);
        // The claim count must read 1 again however the restore ended, in the failing rows as
        // well.
        EXPECT_EQ(claimed, 1);
    }
}

}   // namespace
}   // namespace printerkit::testing
