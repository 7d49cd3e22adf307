// The two tester faces of the operation-check page: print testers (test printing, logos, fonts)
// and device testers (communication, drawer, buzzer, customer display, scanner, reset). The page
// makes them, hands them the host's interfaces, runs Prepare and Finish on its own thread and Run
// on the request runner's worker.
#pragma once

#include "platform/base/Thread.h"
#include "platform/base/Types.h"

class IAppInfo;
class IDeviceInfoManager;
class IEngineManager;
class IMessageBox;
class IModelInfoManager;
class IPrinterTestManager;

namespace opcheck {

// Progress in percent from a tester's run.
using ProgressFn = void (*)(int percent, void* context);

// Results met on the page.
constexpr int kDone = 1;
constexpr int kQuiet = 3;   // cancelled, or done and already reported
constexpr int kNoObject = -5000;
constexpr int kNoManager = -5002;
constexpr int kNotHandled = -9995;
constexpr int kNotRun = -9999;
constexpr int kOtherModel = -67;
constexpr int kCommFailed = -6001;

// Handed to a print tester before it runs.
struct PrintTestParameters {
    INT station;      // item data of the output destination; 1 when none
    INT paper;        // 100 slip, 101 validation, 102 endorsement, else the paper-width code
    INT emulation;    // 1 emulation mode, other values standard mode
    INT resolution;   // the host's print resolution
};

// Stations of the output destination (item data); every other value is the receipt.
constexpr int kStationReceipt = 1;
constexpr int kStationSlip = 3;
constexpr int kStationValidation = 4;
constexpr int kStationEndorsement = 5;

class IDeviceTester {
public:
    virtual ~IDeviceTester() = default;
    virtual int GetKind() = 0;
    virtual int Bind(IEngineManager* engines) = 0;
    virtual void SetAppInfo(IAppInfo*) {}
    virtual void SetModelInfo(IModelInfoManager*) {}
    virtual bool IsEnabled(bool enable) { return enable; }
    virtual void SetProgress(ProgressFn, void*) {}
    // On the page's thread before the worker: 1 go on, 3 cancelled or done, else a failure.
    virtual int Prepare(int) { return kDone; }
    virtual int Finish(int result) { return result; }
    // The worker procedure: takes the tester and runs it (-5000 for none); null when the test
    // needs no worker.
    virtual LPTHREAD_START_ROUTINE GetThreadProc();
    virtual void SetMessageBox(IMessageBox*) {}
    virtual int Run() = 0;
};

class IPrintTester {
public:
    virtual ~IPrintTester() = default;
    virtual void SetDeviceInfo(IDeviceInfoManager*) {}
    virtual void SetAppInfo(IAppInfo*) {}
    virtual void SetModelInfo(IModelInfoManager*) {}
    virtual void SetPrinterTest(IPrinterTestManager*) {}
    virtual void SetProgress(ProgressFn, void*) {}
    // 1 go on; other values are the page's result without a run.
    virtual int SetParameters(const PrintTestParameters* parameters) = 0;
    virtual int Finish(int result) { return result; }
    virtual LPTHREAD_START_ROUTINE GetThreadProc();
    virtual void SetMessageBox(IMessageBox*) {}
    virtual int Run() = 0;
};

inline DWORD RunDeviceTesterProc(void* tester)
{
    return tester ? static_cast<DWORD>(static_cast<IDeviceTester*>(tester)->Run())
                  : static_cast<DWORD>(kNoObject);
}
inline DWORD RunPrintTesterProc(void* tester)
{
    return tester ? static_cast<DWORD>(static_cast<IPrintTester*>(tester)->Run())
                  : static_cast<DWORD>(kNoObject);
}
inline LPTHREAD_START_ROUTINE IDeviceTester::GetThreadProc() { return &RunDeviceTesterProc; }
inline LPTHREAD_START_ROUTINE IPrintTester::GetThreadProc() { return &RunPrintTesterProc; }

}   // namespace opcheck
