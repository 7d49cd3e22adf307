// The firmware methods over FirmwareLib beside the service module: the entry checks both share,
// the compare on the caller's thread, the update on a worker, the printer given up for the
// library and brought up again afterwards (on a worker when it does not come back at once). The
// firmware-busy event is set for the whole of an operation, its worker included; a worker's
// retries end on the worker-stop event or at kFirmwareRetryBoundMs on the platform clock, and
// Release and ExitClass join it. The statistics port is released for the library and claimed
// again at the end of every operation, whether it succeeded or not.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "outside/FirmwareLib/FirmwareLib.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/TrustedLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr char kFirmwareLibrary[] = "FirmwareLib.so";
constexpr LONG kItemOffline = 7, kItemOffOffline = 8;
constexpr DWORD kRecoveryStopMs = 50;

using posshared::fail;

bool isBusy(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The library's progress as status updates 2100 + 10 x (p / 100) while the device is enabled;
// each step once, never 2200 (the end is the control's to report).
class CPtrUpdateProgress final : public CSetProgressBase {
public:
    CPtrUpdateProgress(printerkit::COposEvent* events, printerkit::CSoProperty* property)
        : m_events(events), m_property(property)
    {}
    LONG SetProgress(LONG perMille) override
    {
        if (!m_events || !m_property || m_property->GetPropertyNumber(PIDX_DeviceEnabled) == 0) return 0;
        if (const LONG status = printerkit::FirmwareProgressStatus(perMille, m_last); status != 0)
            m_events->QueueEvent(printerkit::COposEvent::StatusUpdate, status, 0, 0, u"");
        return 0;
    }

private:
    printerkit::COposEvent* m_events;
    printerkit::CSoProperty* m_property;
    LONG m_last = 0;
};

}   // namespace

// ---- the library

void CPtrCommonCtl::LoadFirmwareLibrary()
{
    if (!m_ptrProperty) return;
    auto clearCapabilities = [this] {
        m_ptrProperty->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, 0, -1, 1);
        m_ptrProperty->SetPropertyNumber(PIDX_CapUpdateFirmware, 0, -1, 1);
        if (m_property) {
            m_property->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, 0);
            m_property->SetPropertyNumber(PIDX_CapUpdateFirmware, 0);
        }
    };
    if (m_ptrProperty->GetPropertyNumber(PIDX_CapCompareFirmwareVersion, -1, 1) == 0 ||
        m_ptrProperty->GetPropertyNumber(PIDX_CapUpdateFirmware, -1, 1) == 0)
        return;
    // Only from the service module's own folder, never one the device key names.
    if (!m_firmwareLibrary) m_firmwareLibrary = printerkit::LoadTrustedLibrary(printerkit::ServiceModuleFolder(), kFirmwareLibrary);
    CFirmwareObject* object = nullptr;
    if (!m_firmwareLibrary || MakeFirmwareObject(nullptr, &object) != OPOS_SUCCESS) clearCapabilities();
    delete object;
}

LONG CPtrCommonCtl::MakeFirmwareObject(CSetProgressBase* progress, CFirmwareObject** object)
{
    *object = nullptr;
    const auto init = m_firmwareLibrary ? plat::symbol<InitFirmwareFunction>(m_firmwareLibrary, "InitFirmware") : nullptr;
    if (!init) return OPOS_E_FAILURE;
    CPtrUpdateProgress quiet(nullptr, nullptr);
    const LONG r = init(progress ? progress : &quiet, object, m_deviceKey.c_str());
    if (r == OPOS_SUCCESS && *object) return OPOS_SUCCESS;
    delete *object;
    *object = nullptr;
    return OPOS_E_FAILURE;
}

// ---- the entry checks both methods share, after the busy mark and the capability

LONG CPtrCommonCtl::CheckFirmwareEntry(const std::string& fileName, LONG* ext)
{
    if (!printerkit::FirmwareFileReadable(fileName)) return fail(ext, OPOS_E_NOEXIST, 0);
    if (m_state) {
        if (const LONG r = m_state->CheckError(ext); r != OPOS_SUCCESS) return r;
        if (const LONG r = m_state->CheckCondition(-2, 0, 0, 0, ext); r != OPOS_SUCCESS) return r;
        if (IsStateItem(kItemOffOffline, -1) != 0 || IsStateItem(kItemOffline, -1) != 0 ||
            m_state->IsInitialized() != 1)
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, -2, 1) != OPOS_S_IDLE || IsJournalStateSet() == 1)
        return fail(ext, OPOS_E_BUSY, 0);
    SuspendSharedUse();
    LONG mode = 0;
    if (!m_io || m_io->GetPortProperty(printerkit::CSoPort::PropFirmwareMode, &mode) != OPOS_SUCCESS || mode != 1) {
        ResumeSharedUse();
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    }
    return OPOS_SUCCESS;
}

// The firmware work has the printer to itself: the shared preparation pauses (it would bring the
// printer up again meanwhile) and the statistics give their port up.
void CPtrCommonCtl::SuspendSharedUse()
{
    if (!m_convertibleMode && m_preparation) m_preparation->Suspend();
    if (m_statistics) m_statistics->PortClose();
}

void CPtrCommonCtl::ResumeSharedUse()
{
    if (!m_convertibleMode && m_preparation) m_preparation->Resume();
    if (m_statistics) m_statistics->PortOpen();
}

// ---- the methods

LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_io) return notAvailable(ext);
    if (isBusy(m_firmwareBusy.get())) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    SetEvent(m_firmwareBusy.get());
    LONG rc = OPOS_SUCCESS;
    if (m_ptrProperty->GetPropertyNumber(PIDX_CapCompareFirmwareVersion, -1, 1) == 0)
        rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    else if (!m_firmwareLibrary)
        rc = fail(ext, OPOS_E_FAILURE, 0);
    else
        rc = CheckFirmwareEntry(fileName, ext);
    if (rc != OPOS_SUCCESS) {
        ResetEvent(m_firmwareBusy.get());
        return rc;
    }
    LONG releaseExt = 0;
    ReleaseForFirmware(&releaseExt);
    m_io->SetPortProperty(printerkit::CSoPort::PropOutputBlocked, 1);
    CFirmwareObject* object = nullptr;
    if (MakeFirmwareObject(nullptr, &object) != OPOS_SUCCESS) {
        // The printer was given up for the library: it is brought up again on a worker.
        StartFirmwareWorker(&CPtrCommonCtl::ReconnectWorker);
        return fail(ext, OPOS_E_FAILURE, 0);
    }
    LONG value = 0;
    const std::u16string file = plat::decode(CP_ACP, fileName);
    rc = object->Compare(file.c_str(), &value, ext);
    delete object;
    if (rc == OPOS_SUCCESS && result) *result = value;
    LONG recoverExt = 0;
    if (const LONG r = RecoverPort(&recoverExt); r != OPOS_SUCCESS) {
        StartFirmwareWorker(&CPtrCommonCtl::ReconnectWorker);
        return fail(ext, r, recoverExt);
    }
    m_io->GetSetting()->InvalidateAll();
    ResumeSharedUse();
    ResetEvent(m_firmwareBusy.get());
    return rc;
}

LONG CPtrCommonCtl::UpdateFirmware(const std::string& fileName, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_io) return notAvailable(ext);
    if (isBusy(m_firmwareBusy.get())) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    SetEvent(m_firmwareBusy.get());
    LONG rc = m_ptrProperty->GetPropertyNumber(PIDX_CapUpdateFirmware, -1, 1) == 0
        ? fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY)
        : CheckFirmwareEntry(fileName, ext);
    if (rc != OPOS_SUCCESS) {
        ResetEvent(m_firmwareBusy.get());
        return rc;
    }
    rc = ReleaseForFirmware(ext);
    m_io->SetPortProperty(printerkit::CSoPort::PropOutputBlocked, 1);
    m_firmwareFile = plat::decode(CP_ACP, fileName);
    StartFirmwareWorker(&CPtrCommonCtl::FirmwareUpdateWorker);
    return rc;
}

// ---- the workers

void CPtrCommonCtl::StartFirmwareWorker(void (CPtrCommonCtl::*body)())
{
    printerkit::StartFirmwareWorker(m_firmwareThread, m_workerStop.get(), m_firmwareBusy.get(),
                                    [this, body] { (this->*body)(); });
}

void CPtrCommonCtl::JoinFirmwareWorker() { printerkit::JoinFirmwareWorker(m_firmwareThread); }

void CPtrCommonCtl::StopFirmware()
{
    SetEvent(m_workerStop.get());
    JoinFirmwareWorker();
}

// The printer restarts with its new firmware and does not answer for a while: only the bound
// makes a failed reconnection the update's result.
void CPtrCommonCtl::FirmwareUpdateWorker()
{
    bool reported = false;
    {
        CPtrUpdateProgress progress(m_events.get(), m_property.get());
        CFirmwareObject* object = nullptr;
        if (MakeFirmwareObject(&progress, &object) != OPOS_SUCCESS) {
            ReportFirmwareResult(OPOS_E_FAILURE, 0);
            reported = true;
        } else {
            LONG ext = 0;
            const LONG r = object->Update(m_firmwareFile.c_str(), &ext);
            delete object;
            if (r != OPOS_SUCCESS) {
                ReportFirmwareResult(r, ext);
                reported = true;
            }
        }
    }
    // Only the bound makes a failed reconnection the update's result: its last failure.
    FirmwareFailure last;
    printerkit::FirmwareWorker steps = FirmwareWorkerSteps(&last);
    steps.gaveUp = [&] { ReportFirmwareResult(last.result, last.extended); };
    printerkit::FinishFirmwareUpdate(steps, reported);
}

void CPtrCommonCtl::ReconnectWorker()
{
    // The preparation takes part in bringing the printer back.
    if (!m_convertibleMode && m_preparation) m_preparation->Resume();
    printerkit::TakeBackAfterFirmware(FirmwareWorkerSteps(nullptr));
}

printerkit::FirmwareWorker CPtrCommonCtl::FirmwareWorkerSteps(FirmwareFailure* failure)
{
    printerkit::FirmwareWorker w;
    w.stop = m_workerStop.get();
    w.busy = m_firmwareBusy.get();
    w.takeBack = [this, failure] {
        LONG ext = 0;
        const LONG r = RecoverPort(&ext);
        if (failure) *failure = {r, ext};
        if (r != OPOS_SUCCESS) return false;
        m_io->GetSetting()->InvalidateAll();
        return true;
    };
    // The shared use goes on however the transfer and the reconnection ended.
    w.finish = [this] { ResumeSharedUse(); };
    w.statusUpdate = [this](LONG status) {
        if (m_events) m_events->QueueEvent(printerkit::COposEvent::StatusUpdate, status, 0, 0, u"");
    };
    w.report = [this](LONG result, LONG extended) { ReportFirmwareResult(result, extended); };
    return w;
}

// ---- the printer given up and brought up again

LONG CPtrCommonCtl::ReleaseForFirmware(LONG* ext)
{
    *ext = 0;
    StopRecovery();
    if (m_state && (m_state->IsRecovering() == 1 || m_state->IsInitialized() != 1)) plat::sleepMs(kRecoveryStopMs);
    return printerkit::ReleasePrinterForFirmware(m_events.get(), m_io.get(), m_state, m_portClaimed,
                                                 printerkit::kDirectIOEventsOff);
}

LONG CPtrCommonCtl::RecoverPort(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    const auto steps = printerkit::RestoreStepsOf(*this, &CPtrCommonCtl::ApplyPrinterSettings,
                                                  &CPtrCommonCtl::DownloadRegisteredBitmaps);
    return printerkit::RestorePrinterAfterFirmware(*m_io, m_portClaimed, steps, ext);
}

// The error event and the status update a firmware result gives.
void CPtrCommonCtl::ReportFirmwareResult(LONG result, LONG extended)
{
    if (!m_events) return;
    printerkit::QueueFirmwareResult(
        [this](LONG kind, LONG value1, LONG value2) { m_events->QueueEvent(kind, value1, value2, 0, u""); },
        result, extended);
}

}   // namespace posprinterlegacy
