// The control's firmware operations over the firmware library beside the service module: the
// compare and the update with the checks both make first, the release of the printer for the
// library, the two workers that take it back (after an update, and after a compare that could not
// take it back itself), and the events a firmware result gives. The firmware-busy event is set for
// the whole of an operation, its worker included; the workers' retries end on the stop event or at
// kFirmwareRetryBoundMs on the platform clock, and the statistics port is reopened however they end.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "outside/FirmwareLib2/FirmwareFace.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/control/CPtrUpdateProgress.h"
#include "posshared/Refusal.h"
#include "printerkit/assembly/PartAssembly.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/FirmwareUpdate.h"

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CSoPort;

namespace {

constexpr LONG kEventStatusUpdate = 16;
constexpr LONG kAllCategories = -1;
constexpr DWORD kRecoveryStopMs = 50;

using posshared::fail;

// The preparation suspended for a firmware operation runs again (a stand-alone setup never
// suspended it).
void resumePreparation(LONG standAlone, printerkit::CBaseDevicePreparation* preparation)
{
    if (!standAlone && preparation) preparation->Resume(kAllCategories);
}

}   // namespace

// ---- the checks both operations make first

LONG CPtrCommonCtl::CheckFirmwareEntry(LONG capability, const std::string& fileName, LONG* ext)
{
    if (!Property(capability)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (m_familyOutputMode != 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (capability == PIDX_CapCompareFirmwareVersion && !m_firmwareLibrary)
        return fail(ext, OPOS_E_FAILURE, 0);
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    return Common::CheckFirmwareStart<&CPtrCommonCtl::IsJournalBusy>(*this, fileName, !m_standAlone, ext);
}

void CPtrCommonCtl::ResumeAfterFirmware()
{
    resumePreparation(m_standAlone, m_preparation.get());
    if (m_statistics) m_statistics->PortOpen();
}

void CPtrCommonCtl::RequestSettingsResend()
{
    if (m_io)
        if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}

// ---- the operations

LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string& fileName, LONG* result, LONG* ext)
{
    if (const LONG r = printerkit::RefuseWhileFirmwareBusy(m_firmwareBusy.get(), ext); r != OPOS_SUCCESS)
        return r;
    printerkit::FirmwareBusyMark busy(m_firmwareBusy.get());
    if (const LONG r = CheckFirmwareEntry(PIDX_CapCompareFirmwareVersion, fileName, ext); r != OPOS_SUCCESS)
        return r;
    // A printer that could not be given up stays in use: the compare never runs on it.
    if (const LONG r = ReleaseForFirmware(ext); r != OPOS_SUCCESS) {
        ResumeAfterFirmware();
        return r;
    }
    m_io->SetPortProperty(CSoPort::PropOutputBlocked, 1);
    const auto makeObject = [this] {
        CFirmwareObject* object = nullptr;
        return MakeFirmwareObject(nullptr, &object) == OPOS_SUCCESS ? object : nullptr;
    };
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    // The resume worker takes back a printer the compare could not.
    return Common::CompareFirmware<&CPtrCommonCtl::ResumeDevice, &CPtrCommonCtl::RequestSettingsResend,
                                   &CPtrCommonCtl::StartFirmwareWorker, &CPtrCommonCtl::FirmwareResumeWorker>(
        *this, busy, makeObject, fileName, result, ext);
}

LONG CPtrCommonCtl::UpdateFirmware(const std::string& fileName, LONG* ext)
{
    if (const LONG r = printerkit::RefuseWhileFirmwareBusy(m_firmwareBusy.get(), ext); r != OPOS_SUCCESS)
        return r;
    printerkit::FirmwareBusyMark busy(m_firmwareBusy.get());
    if (const LONG r = CheckFirmwareEntry(PIDX_CapUpdateFirmware, fileName, ext); r != OPOS_SUCCESS) return r;
    // As for the compare: no update starts on a printer that could not be given up.
    if (const LONG r = ReleaseForFirmware(ext); r != OPOS_SUCCESS) {
        ResumeAfterFirmware();
        return r;
    }
    m_io->SetPortProperty(CSoPort::PropOutputBlocked, 1);
    m_firmwareFile = plat::decode(CP_ACP, fileName);
    busy.handOn();
    StartFirmwareWorker(&CPtrCommonCtl::UpdateFirmwareWorker);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ReleaseForFirmware(LONG* ext)
{
    *ext = 0;
    SetEvent(m_stop.get());
    if (m_state && (m_state->IsRecovering() || !m_state->IsInitialized())) plat::sleepMs(kRecoveryStopMs);
    // The recovery worker uses the port part, which is given up below: it ends on the stop event.
    JoinRecoveryWorker();
    return printerkit::ReleasePrinterForFirmware(m_events, m_io, m_state, m_claimed,
                                                 printerkit::kDirectIOEventsOff);
}

LONG CPtrCommonCtl::MakeFirmwareObject(CPtrUpdateProgress* progress, CFirmwareObject** object)
{
    CPtrUpdateProgress quiet(nullptr);
    return devcore::MakeFirmwareObject(m_firmwareLibrary, progress ? *progress : quiet, object,
                                       m_deviceName.c_str())
        ? OPOS_SUCCESS
        : OPOS_E_FAILURE;
}

// ---- the workers

void CPtrCommonCtl::StartFirmwareWorker(void (CPtrCommonCtl::*body)())
{
    printerkit::StartFirmwareWorker(m_firmwareWorker, m_stop.get(), m_firmwareBusy.get(),
                                    [this, body] { (this->*body)(); });
}

void CPtrCommonCtl::JoinFirmwareWorker() { printerkit::JoinFirmwareWorker(m_firmwareWorker); }

printerkit::FirmwareWorker CPtrCommonCtl::FirmwareWorkerSteps(bool afterUpdate)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    return Common::FirmwareWorkerSteps(*this, m_stop.get(), [this, afterUpdate] {
        LONG ext = 0;
        if (ResumeDevice(&ext) != OPOS_SUCCESS) return false;
        RequestSettingsResend();
        // After a compare the preparation was resumed when the worker started.
        if (afterUpdate) resumePreparation(m_standAlone, m_preparation.get());
        return true;
    });
}

void CPtrCommonCtl::UpdateFirmwareWorker()
{
    // Every report marks the update failed; a library without its entry reports nothing and loads
    // nothing, and the printer is taken back all the same.
    const bool hasEntry = m_firmwareLibrary && GetProcAddress(m_firmwareLibrary, "InitFirmware");
    bool failed = !hasEntry;
    if (hasEntry) {
        CPtrUpdateProgress progress(
            [this](LONG status) { QueueOposEvent(kEventStatusUpdate, status, 0, 0, u""); });
        LONG ext = 0;
        const LONG r = devcore::UpdateFirmware(m_firmwareLibrary, progress, m_deviceName.c_str(),
                                               m_firmwareFile.c_str(), &ext);
        if (r != OPOS_SUCCESS) ReportFirmwareResult(r, ext);
        failed = r != OPOS_SUCCESS;
    }
    printerkit::FinishFirmwareUpdate(FirmwareWorkerSteps(true), failed);
}

void CPtrCommonCtl::FirmwareResumeWorker()
{
    resumePreparation(m_standAlone, m_preparation.get());
    printerkit::TakeBackAfterFirmware(FirmwareWorkerSteps(false));
}

void CPtrCommonCtl::ReportFirmwareResult(LONG result, LONG extended)
{
    printerkit::QueueFirmwareResult(
        [this](LONG kind, LONG value1, LONG value2) { QueueOposEvent(kind, value1, value2, 0, u""); }, result,
        extended);
}

}   // namespace posprinter2
