// The control's firmware operations over the firmware library beside the service module: the
// compare and the update, the release of the printer for the library and its re-initialisation
// afterwards, and the two threads that re-initialise it (after an update, and after a compare
// whose re-initialisation failed). The firmware-busy event is set for the whole of an operation,
// its thread included; the retries of both threads end on the thread-stop event or at
// kFirmwareRetryBoundMs on the platform clock, and the statistics port is reopened however they end.
#include "posprinter/control/CPtrCommonCtl.h"

#include "posprinter/devcore/CoreA.h"
#include "outside/FirmwareLib2/FirmwareFace.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/control/CPtrUpdateProgress.h"
#include "posshared/Refusal.h"
#include "printerkit/assembly/PartAssembly.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/TrustedLibrary.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kEventStatusUpdate = 16;
constexpr LONG kAllCategories = -1;
constexpr DWORD kRecoveryStopMs = 50;

using posshared::fail;

}   // namespace

// ---- the library

bool CPtrCommonCtl::LoadFirmwareLibrary()
{
    // The device key never names the folder code is loaded from.
    const std::string folder = m_moduleFolder.empty() ? ServiceModuleFolder() : m_moduleFolder;
    m_firmwareLibrary = LoadTrustedLibrary(folder, kFirmwareLibrary);
    if (!m_firmwareLibrary) return false;
    // A library that cannot make its object offers neither operation.
    CFirmwareObject* object = nullptr;
    const LONG r = StartFirmwareObject(&object);
    delete object;
    return r == OPOS_SUCCESS;
}

LONG CPtrCommonCtl::StartFirmwareObject(CFirmwareObject** object, CPtrUpdateProgress* progress)
{
    CPtrUpdateProgress quiet([](LONG) {}, [] { return false; });
    return devcore::MakeFirmwareObject(m_firmwareLibrary, progress ? *progress : quiet, object, m_deviceName.c_str())
        ? OPOS_SUCCESS
        : OPOS_E_FAILURE;
}

// ---- the checks both operations share

LONG CPtrCommonCtl::CheckFirmwareStart(const std::string& fileName, LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    return Common::CheckFirmwareStart<&CPtrCommonCtl::IsSharedJournalBusy>(*this, fileName, m_claimSetup != 1,
                                                                           ext);
}

void CPtrCommonCtl::ResumeAfterFirmware()
{
    ResumePreparationAfterFirmware();
    if (m_statistics) m_statistics->PortOpen();
}

void CPtrCommonCtl::ResumePreparationAfterFirmware()
{
    if (m_claimSetup != 1 && m_preparation) m_preparation->Resume(kAllCategories);
}

void CPtrCommonCtl::MarkSettingsStale()
{
    if (m_io)
        if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}

// ---- the operations

LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext)
{
    if (const LONG r = printerkit::RefuseWhileFirmwareBusy(m_firmwareBusy.get(), ext); r != OPOS_SUCCESS)
        return r;
    printerkit::FirmwareBusyMark busy(m_firmwareBusy.get());
    if (!Property(PIDX_CapCompareFirmwareVersion)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_firmwareLibrary) return fail(ext, OPOS_E_FAILURE, 0);
    if (const LONG r = CheckFirmwareStart(fileName, ext); r != OPOS_SUCCESS) return r;
    LONG prepareExt = 0;
    PrepareFirmwareUpdate(&prepareExt);
    m_io->SetPortProperty(CSoPort::PropOutputBlocked, 1);
    const auto makeObject = [this] {
        CFirmwareObject* object = nullptr;
        return StartFirmwareObject(&object) == OPOS_SUCCESS ? object : nullptr;
    };
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    return Common::CompareFirmware<&CPtrCommonCtl::ReinitializeDevice, &CPtrCommonCtl::MarkSettingsStale,
                                   &CPtrCommonCtl::StartFirmwareThread, &CPtrCommonCtl::RunDeviceRestart>(
        *this, busy, makeObject, fileName, result, ext);
}

LONG CPtrCommonCtl::UpdateFirmware(const std::string& fileName, LONG* ext)
{
    if (const LONG r = printerkit::RefuseWhileFirmwareBusy(m_firmwareBusy.get(), ext); r != OPOS_SUCCESS)
        return r;
    printerkit::FirmwareBusyMark busy(m_firmwareBusy.get());
    if (!Property(PIDX_CapUpdateFirmware)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (const LONG r = CheckFirmwareStart(fileName, ext); r != OPOS_SUCCESS) return r;
    const LONG r = PrepareFirmwareUpdate(ext);
    m_io->SetPortProperty(CSoPort::PropOutputBlocked, 1);
    m_firmwareFile = plat::decode(CP_ACP, fileName);
    busy.handOn();
    StartFirmwareThread(&CPtrCommonCtl::RunFirmwareUpdate);
    return r;
}

void CPtrCommonCtl::StartFirmwareThread(void (CPtrCommonCtl::*body)())
{
    printerkit::StartFirmwareWorker(m_firmwareThread, m_threadStop.get(), m_firmwareBusy.get(),
                                    [this, body] { (this->*body)(); });
}

void CPtrCommonCtl::JoinFirmwareThread() { printerkit::JoinFirmwareWorker(m_firmwareThread); }

// ---- the threads

void CPtrCommonCtl::RunFirmwareUpdate()
{
    CPtrUpdateProgress progress(
        [this](LONG status) { QueueOposEvent(kEventStatusUpdate, status, 0, 0, u""); },
        [this] { return Property(PIDX_DeviceEnabled) != 0; });
    // A library without its entry fails as one whose entry fails: the printer is claimed again all
    // the same.
    LONG ext = 0;
    const LONG r =
        devcore::UpdateFirmware(m_firmwareLibrary, progress, m_deviceName.c_str(), m_firmwareFile.c_str(), &ext);
    if (r != OPOS_SUCCESS) ReportFirmwareResult(r, ext);
    printerkit::FinishFirmwareUpdate(FirmwareWorkerSteps(true), r != OPOS_SUCCESS);
}

void CPtrCommonCtl::RunDeviceRestart()
{
    ResumePreparationAfterFirmware();
    printerkit::TakeBackAfterFirmware(FirmwareWorkerSteps(false));
}

printerkit::FirmwareWorker CPtrCommonCtl::FirmwareWorkerSteps(bool afterUpdate)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    return Common::FirmwareWorkerSteps(*this, m_threadStop.get(), [this, afterUpdate] {
        LONG ext = 0;
        if (ReinitializeDevice(&ext) != OPOS_SUCCESS) return false;
        MarkSettingsStale();
        // After a compare the preparation was resumed when the thread started.
        if (afterUpdate) ResumePreparationAfterFirmware();
        return true;
    });
}

// ---- giving the printer up and claiming it again

LONG CPtrCommonCtl::PrepareFirmwareUpdate(LONG* ext)
{
    *ext = 0;
    SetEvent(m_threadStop.get());
    if (m_state && (m_state->IsRecovering() || !m_state->IsInitialized())) plat::sleepMs(kRecoveryStopMs);
    {
        // The recovery thread uses the port part, which is given up below.
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        if (m_recoveryThread) {
            WaitForSingleObject(m_recoveryThread.get(), INFINITE);
            m_recoveryThread.reset();
            m_recoveryThreadId = 0;
        }
    }
    return printerkit::ReleasePrinterForFirmware(m_events, m_io, m_state, m_claimed,
                                                 printerkit::kDirectIOEventsOff);
}

LONG CPtrCommonCtl::ReinitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    const auto steps = printerkit::RestoreStepsOf(*this, &CPtrCommonCtl::CheckDeviceSettings,
                                                  &CPtrCommonCtl::ResendDownloadImages);
    return printerkit::RestorePrinterAfterFirmware(*m_io, m_claimed, steps, ext);
}

// The error event and status update a firmware operation's result gives.
void CPtrCommonCtl::ReportFirmwareResult(LONG result, LONG extended)
{
    printerkit::QueueFirmwareResult(
        [this](LONG kind, LONG value1, LONG value2) { QueueOposEvent(kind, value1, value2, 0, u""); }, result,
        extended);
}

}   // namespace posprinter
