// The common control's part assembly: InitClass makes the control's parts in one order, as a table
// of named rows that the service fills. Each row makes its part when it is missing and answers
// false when it could not; the assembly stops at the first such row, so that a second InitClass
// makes only what the first left missing. The rows both factory-built controls share are
// CommonPartSteps' (the control befriends it); a service writes its own rows where its parts
// differ.
//
//   static constexpr printerkit::AssemblyStep<CPtrCommonCtl> kOwnFirst[] = {{"store", ...}},
//       kPort[] = {{"port", [](CPtrCommonCtl& c, const std::u16string& key) { ... }}};
//   static constexpr auto kParts =
//       printerkit::JoinSteps(kOwnFirst, printerkit::kStoreRows<CPtrCommonCtl>, kPort);
//   return printerkit::CommonPartSteps<CPtrCommonCtl>::InitClass(*this, kParts, deviceKey, ext);
#pragma once

#include "platform/base/Module.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/factories/BitmapRegistration.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <utility>

namespace printerkit {

template <typename Ctl> struct AssemblyStep {
    const char* part;
    bool (*make)(Ctl& control, const std::u16string& deviceKey);
};

// Runs the rows in their order: the row that could not make its part, null when all are made.
template <typename Ctl>
const AssemblyStep<Ctl>* AssembleParts(Ctl& control, std::span<const AssemblyStep<Ctl>> steps,
                                       const std::u16string& deviceKey)
{
    for (const AssemblyStep<Ctl>& step : steps)
        if (!step.make(control, deviceKey)) return &step;
    return nullptr;
}

template <typename Ctl, std::size_t N>
const AssemblyStep<Ctl>* AssembleParts(Ctl& control, const AssemblyStep<Ctl> (&steps)[N],
                                       const std::u16string& deviceKey)
{
    return AssembleParts(control, std::span<const AssemblyStep<Ctl>>(steps), deviceKey);
}

template <typename Ctl, std::size_t N>
const AssemblyStep<Ctl>* AssembleParts(Ctl& control, const std::array<AssemblyStep<Ctl>, N>& steps,
                                       const std::u16string& deviceKey)
{
    return AssembleParts(control, std::span<const AssemblyStep<Ctl>>(steps), deviceKey);
}

// One table of the groups of rows in their order.
template <typename Ctl, std::size_t... N> constexpr auto JoinSteps(const AssemblyStep<Ctl> (&... groups)[N])
{
    std::array<AssemblyStep<Ctl>, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(std::begin(groups), std::end(groups), all.begin() + at), at += N), ...);
    return all;
}

// The rows of a control whose part factory (m_factory) makes its parts over the store holder
// (m_property): the control's members are the parts' names in both such controls.
template <typename Ctl> struct CommonPartSteps {
    // The status log's options.
    static constexpr LONG kOptionLogType = 21, kOptionLogMax = 22, kOptionLogFile = 1000;
    // The port part's outputs of every kind; the OPOS event kind of a status update.
    static constexpr LONG kRemoveAllOutput = 1, kEventStatusUpdate = 16;
    // The device preparation's categories, all of them.
    static constexpr LONG kAllCategories = -1;
    // The option that sends every output synchronously, and the store's CompletionRequest that
    // completes the asynchronous output by process id.
    static constexpr LONG kOptionSendSync = 2, kCompletionByProcessId = 3;

    static bool Rcmd(Ctl& c, const std::u16string&)
    {
        return c.m_rcmd || (c.m_rcmd = c.m_factory->CreateRcmd(&c.m_property));
    }

    static bool Options(Ctl& c, const std::u16string& deviceKey)
    {
        return c.m_options || (c.m_options = c.m_factory->CreateOptions(deviceKey, &c.m_property));
    }

    // The printer state, with the status log the options ask for.
    static bool State(Ctl& c, const std::u16string&)
    {
        if (c.m_state) return true;
        if (!(c.m_state = c.m_factory->CreateState(&c.m_property, c.m_serviceEvents, &c))) return false;
        c.m_state->InitInstance();
        LONG logType = 0, logMax = 0;
        std::u16string logFile;
        c.m_options->GetOption(kOptionLogType, &logType);
        c.m_options->GetOption(kOptionLogMax, &logMax);
        c.m_options->GetOptionString(kOptionLogFile, logFile);
        c.m_state->SetLogInfo(logType, logFile, logMax);
        return true;
    }

    // The bitmap creator with its grey-scale converter, which belongs to the creator: the creator
    // deletes it with itself.
    static bool BitmapCreator(Ctl& c, const std::u16string&)
    {
        if (!c.m_bitmapCreator &&
            !(c.m_bitmapCreator = c.m_factory->CreateBitmapCreator(&c.m_property, &c.m_rcmd, c.m_options)))
            return false;
        if (!c.m_bitmapCreator->GetGradation()) {
            auto* gradation = c.m_factory->CreateGradationGrayscale(&c.m_property);
            if (!gradation) return false;
            c.m_bitmapCreator->SetGradation(gradation);
        }
        return true;
    }

    static bool NVInfo(Ctl& c, const std::u16string& deviceKey)
    {
        return c.m_nvInfo ||
            (c.m_nvInfo = c.m_factory->CreateNVInfo(deviceKey, &c.m_property, &c.m_rcmd, c.m_options));
    }

    static bool RegisteredBitmaps(Ctl& c, const std::u16string&)
    {
        return c.m_registeredBitmaps || (c.m_registeredBitmaps = c.m_factory->CreateRegisteredBmpList());
    }

    // The text part prints the registered bitmaps and reads the options (its barcodes).
    static bool Text(Ctl& c, const std::u16string&)
    {
        return c.m_text ||
            (c.m_text =
                 c.m_factory->CreateText(&c.m_property, &c.m_rcmd, c.m_registeredBitmaps, &c.m_options));
    }

    // The journal share and queue of the device name, made on the service's device core (its
    // calls are the parameters) and bound to the kit's holders the parts take.
    template <auto createShare, auto createStore, auto bindShare, auto bindStore>
    static bool JournalShare(Ctl& c, const std::u16string&)
    {
        if (c.m_shareFactory) return true;
        if (!(c.m_shareFactory = c.m_factory->CreateShareInfoFactory())) return false;
        const std::u16string shareName = c.m_property->GetDeviceName();
        c.m_coreShare = createShare(c.m_shareFactory, shareName);
        c.m_coreStore = createStore(c.m_shareFactory, shareName);
        c.m_journalShare = bindShare(c.m_coreShare);
        c.m_journalStore = bindStore(c.m_coreStore);
        return true;
    }

    // The port part made once (over the common parts, then the service's own arguments) and opened
    // on the device key, then the service's afterOpen; false when it could not be made or opened.
    template <typename AfterOpen, typename... Own>
    static bool Port(Ctl& c, const std::u16string& deviceKey, AfterOpen afterOpen, Own... own)
    {
        if (c.m_io) return true;
        if (!(c.m_io = c.m_factory->CreateIO(&c.m_property, &c.m_state, &c.m_rcmd, c.m_options, c.m_events,
                                             &c.m_journalStore, own...)))
            return false;
        LONG openExt = 0;
        if (c.m_io->Open(deviceKey, &openExt) != plat::opos::OPOS_SUCCESS) return false;
        afterOpen();
        return true;
    }

    // The asynchronous output, made once and given to the port part: the one by process id when the
    // store's CompletionRequest is 3 and the options do not send synchronously (option 2 at 1),
    // else the plain one. *byProcessId, when asked, says which was made.
    static bool Async(Ctl& c, bool* byProcessId = nullptr)
    {
        if (c.m_async) return true;
        auto& f = *c.m_factory;
        LONG sendSync = 0;
        c.m_options->GetOption(kOptionSendSync, &sendSync);
        const bool processId = c.Property(pid::CompletionRequest) == kCompletionByProcessId && sendSync != 1;
        if (byProcessId) *byProcessId = processId;
        auto* share = c.m_journalShare ? &c.m_journalShare : nullptr;
        if (processId)
            c.m_async =
                f.CreateAsyncProcessID(&c.m_property, &c.m_io, c.m_events, c.m_options, &c.m_state, share);
        else
            c.m_async = f.CreateAsync(&c.m_property, &c.m_io, c.m_events, share, &c.m_state);
        if (!c.m_async) return false;
        c.m_io->SetAsync(c.m_async);
        return true;
    }

    static bool Info(Ctl& c, const std::u16string&)
    {
        return c.m_info || (c.m_info = c.m_factory->CreateInfo(&c.m_property, &c.m_rcmd, c.m_io));
    }

    // The statistics; a control with them reports and updates statistics.
    static bool Statistics(Ctl& c, const std::u16string& deviceKey)
    {
        if (!c.m_statistics) {
            if (!(c.m_statistics = c.m_factory->CreateStatistics(deviceKey))) return false;
            c.m_statistics->InitInstance();
        }
        c.SetProperty(plat::opos::PIDX_CapStatisticsReporting, 1);
        c.SetProperty(plat::opos::PIDX_CapUpdateStatistics, 1);
        return true;
    }

    static bool PreparationFactory(Ctl& c, const std::u16string&)
    {
        return c.m_preparationFactory ||
            (c.m_preparationFactory = c.m_factory->CreateDevicePreparationFactory());
    }

    static bool PreparationParts(Ctl& c, const std::u16string&)
    {
        return c.m_preparationParts || (c.m_preparationParts = c.m_factory->CreateDevicePreparationParts());
    }

    // The recovery mark of the logical device, a named event other programs see.
    static bool Recovering(Ctl& c, const std::u16string&)
    {
        return DeviceEvent(c, c.m_recovering, u":Recovering");
    }

    // InitClass: the device key kept, the part factory made once, the parts by the rows, then
    // the control's OnInitClassDone. 106 when a part could not be made; what was made stays for
    // ExitClass.
    template <std::size_t N>
    static LONG InitClass(Ctl& c, const std::array<AssemblyStep<Ctl>, N>& steps,
                          const std::u16string& deviceKey, LONG* ext)
    {
        LONG dummy = 0;
        if (!ext) ext = &dummy;
        c.m_deviceName = deviceKey;
        *ext = 0;
        if (!c.m_factory) c.m_factory = c.CreateInstanceFactory();
        if (!c.m_factory) return plat::opos::OPOS_E_ILLEGAL;
        if (const AssemblyStep<Ctl>* failed = AssembleParts(c, steps, deviceKey)) {
            // A part that knows more (the port) said why already.
            if (plat::failureReason().empty())
                plat::traceFailure("the printer control could not make its %s part", failed->part);
            return plat::opos::OPOS_E_ILLEGAL;
        }
        c.OnInitClassDone();
        return plat::opos::OPOS_SUCCESS;
    }

    // ExitClass's part of the rows over the store, given back through the factory in the order
    // both controls release them: the command builder, the text part, the state, the information
    // part, the bitmap creator, the NV information and the registered bitmaps (the options go
    // later, after every part that reads them).
    static void ReleaseStoreParts(Ctl& c)
    {
        auto& f = *c.m_factory;
        Release(c.m_rcmd, [&](auto* p) { f.ReleaseRcmd(p); });
        Release(c.m_text, [&](auto* p) { f.ReleaseText(p); });
        Release(c.m_state, [&](auto* p) { f.ReleaseState(p); });
        Release(c.m_info, [&](auto* p) { f.ReleaseInfo(p); });
        Release(c.m_bitmapCreator, [&](auto* p) { f.ReleaseBitmapCreator(p); });
        Release(c.m_nvInfo, [&](auto* p) { f.ReleaseNVInfo(p); });
        Release(c.m_registeredBitmaps, [&](auto* p) { f.ReleaseRegisteredBmpList(p); });
    }

    // ExitClass's release of the options (after every part that reads them), the statistics and
    // the firmware library.
    static void ReleaseOptionsAndStatistics(Ctl& c)
    {
        auto& f = *c.m_factory;
        Release(c.m_options, [&](auto* p) { f.ReleaseOptions(p); });
        Release(c.m_statistics, [&](auto* p) { f.ReleaseStatistics(p); });
        if (c.m_firmwareLibrary) {
            FreeLibrary(c.m_firmwareLibrary);
            c.m_firmwareLibrary = nullptr;
        }
    }

    // ExitClass's end of the parts over the store: the kit's holders of the journal share, the
    // core's share and queue given back by the service's core calls (the parameters), the share
    // factory, then the property store itself.
    template <auto releaseShare, auto releaseStore> static void ReleaseShareAndStore(Ctl& c)
    {
        auto& f = *c.m_factory;
        if (c.m_shareFactory) {
            delete c.m_journalShare;
            delete c.m_journalStore;
            c.m_journalShare = nullptr;
            c.m_journalStore = nullptr;
            if (c.m_coreShare) releaseShare(c.m_shareFactory, c.m_coreShare);
            if (c.m_coreStore) releaseStore(c.m_shareFactory, c.m_coreStore);
            c.m_coreShare = nullptr;
            c.m_coreStore = nullptr;
        }
        Release(c.m_shareFactory, [&](auto* p) { f.ReleaseShareInfoFactory(p); });
        Release(c.m_property, [&](auto* p) { f.ReleaseProperty(p); });
    }

    // Claim's checks before the port is asked: *ext 0, then 0, or 106 with a bad argument 1 for a
    // timeout below -1 (OPOS's -1 waits for ever), and 106 for a control without a port.
    static LONG CheckClaim(Ctl& c, LONG timeout, LONG* ext)
    {
        *ext = 0;
        if (timeout < -1) {
            *ext = plat::opos::badArgument(1);
            return plat::opos::OPOS_E_ILLEGAL;
        }
        return c.m_io ? plat::opos::OPOS_SUCCESS : plat::opos::OPOS_E_ILLEGAL;
    }

    // Close: the device released first while the control counts it claimed; always 0.
    static LONG Close(Ctl& c, bool claimed)
    {
        if (claimed) {
            LONG ignored = 0;
            c.Release(&ignored);
        }
        return plat::opos::OPOS_SUCCESS;
    }

    // Claim's start: CheckClaim's checks, then the port claimed within timeout, its result as the
    // services report it (PortClaimResult; a printer that does not answer is the thread's failure
    // reason). *portResult, when asked, is the port's own result (0 when the checks failed first).
    static LONG ClaimPort(Ctl& c, LONG timeout, LONG* ext, LONG* portResult = nullptr)
    {
        if (const LONG checked = CheckClaim(c, timeout, ext); checked != plat::opos::OPOS_SUCCESS)
            return checked;
        const LONG r = c.m_io->Claim(timeout);
        if (portResult) *portResult = r;
        if (r == plat::opos::OPOS_E_FAILURE)
            plat::traceFailure(
                "the printer's port did not open: the printer is off or nothing answers at the "
                "logical device's \"Port\"");
        return PortClaimResult(r, ext);
    }

    // Release's start: *ext 0, the releasing mark set and the output cleared by the control's
    // ClearOutput, whose failure ends the release with the mark reset.
    static LONG ClearForRelease(Ctl& c, LONG* ext)
    {
        *ext = 0;
        SetEvent(c.m_releasing.get());
        const LONG r = c.ClearOutput(ext);
        if (r != plat::opos::OPOS_SUCCESS) ResetEvent(c.m_releasing.get());
        return r;
    }

    // Release's end over the port and the state: the device neither enabled nor claimed, the
    // port's settings to be sent again, its outputs dropped, the port and the state given up. 106
    // when the control has no port.
    static LONG ReleasePortAndState(Ctl& c)
    {
        c.SetProperty(plat::opos::PIDX_DeviceEnabled, 0);
        c.SetProperty(plat::opos::PIDX_Claimed, 0);
        if (!c.m_io) return plat::opos::OPOS_E_ILLEGAL;
        if (auto* setting = c.m_io->GetSetting()) setting->InvalidateAll();
        c.m_io->RemoveOutput(kRemoveAllOutput, -1);
        c.m_io->Release();
        if (c.m_state) {
            c.m_state->Release();
            c.m_state->DisableInitialized();
        }
        return plat::opos::OPOS_SUCCESS;
    }

    // The firmware threads' steps over the control: its stop and firmware-busy events, the
    // service's take-back, the statistics' port reopened however the thread ends, the status
    // updates as the control's events and a failed result through its ReportFirmwareResult.
    static FirmwareWorker FirmwareWorkerSteps(Ctl& c, HANDLE stop, std::function<bool()> takeBack)
    {
        FirmwareWorker w;
        w.stop = stop;
        w.busy = c.m_firmwareBusy.get();
        w.takeBack = std::move(takeBack);
        w.finish = [&c] {
            if (c.m_statistics) c.m_statistics->PortOpen();
        };
        w.statusUpdate = [&c](LONG status) { c.QueueOposEvent(kEventStatusUpdate, status, 0, 0, u""); };
        w.report = [&c](LONG result, LONG extended) { c.ReportFirmwareResult(result, extended); };
        return w;
    }

    // The checks both firmware operations make before the printer is given up, after the
    // service's own: the file (109 unless a regular file opens), the state (CheckFirmwareState),
    // the device idle and the journal side not busy by the control's query of that name in its
    // service (the parameter; 113 otherwise); then the device preparation suspended (when
    // suspendPreparation) and the statistics port closed, and the port's firmware mode (106 with
    // 10010 after the control's ResumeAfterFirmware when the port is not in it).
    template <auto journalBusy>
    static LONG CheckFirmwareStart(Ctl& c, const std::string& fileName, bool suspendPreparation, LONG* ext)
    {
        using namespace plat::opos;
        if (!FirmwareFileReadable(fileName)) {
            *ext = 0;
            return OPOS_E_NOEXIST;
        }
        if (const LONG r = CheckFirmwareState(c.m_state, ext); r != OPOS_SUCCESS) return r;
        if (c.Property(PIDX_State) != OPOS_S_IDLE || (c.*journalBusy)()) {
            *ext = 0;
            return OPOS_E_BUSY;
        }
        if (suspendPreparation && c.m_preparation) c.m_preparation->Suspend(kAllCategories);
        if (c.m_statistics) c.m_statistics->PortClose();
        LONG mode = 0;
        if (!c.m_io || c.m_io->GetPortProperty(CSoPort::PropFirmwareMode, &mode) != OPOS_SUCCESS ||
            mode != 1) {
            c.ResumeAfterFirmware();
            *ext = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        return OPOS_SUCCESS;
    }

    // A compare once the printer was given up for the library: the library's firmware object
    // (makeObject; null when it cannot be made, 111), the compare on it, then the printer taken
    // back by the control's takeBack (its failure with its code), its settings to be sent again
    // (markStale) and the control's ResumeAfterFirmware. When the object or the take-back fails,
    // the busy mark goes to the restart worker (the control's startWorker on restartBody), which
    // takes the printer back on its own thread.
    template <auto takeBack, auto markStale, auto startWorker, auto restartBody, typename MakeObject>
    static LONG CompareFirmware(Ctl& c, FirmwareBusyMark& busy, MakeObject makeObject,
                                const std::string& fileName, LONG* result, LONG* ext)
    {
        using namespace plat::opos;
        const auto restart = [&c, &busy] {
            busy.handOn();
            (c.*startWorker)(restartBody);
        };
        auto* object = makeObject();
        if (!object) {
            restart();
            *ext = 0;
            return OPOS_E_FAILURE;
        }
        const LONG r = CompareWithFirmwareObject(object, fileName, result, ext);
        LONG takeBackExt = 0;
        if (const LONG taken = (c.*takeBack)(&takeBackExt); taken != OPOS_SUCCESS) {
            restart();
            *ext = takeBackExt;
            return taken;
        }
        (c.*markStale)();
        c.ResumeAfterFirmware();
        return r;
    }

    // SetBitmap's hooks over the control: the kit's registration on the control's bitmap
    // creator, registered bitmaps, NV information and store, and the free NV and download memory
    // asked and the download area cleared by the control's operations of those names in its
    // service (the parameters). The service's hooks derive from it for the steps that differ.
    template <auto queryNvFree, auto queryDownloadFree, auto deleteDownload>
    class BitmapHooks : public BitmapRegistrationHooks {
    public:
        explicit BitmapHooks(Ctl& control)
            : BitmapRegistrationHooks(*control.m_bitmapCreator, *control.m_registeredBitmaps,
                                      control.m_nvInfo, control.m_property),
              m_control(control)
        {}

        LONG QueryNvFree(LONG i, LONG* freeBytes, LONG* ext) override
        {
            return (m_control.*queryNvFree)(i, freeBytes, ext);
        }
        LONG QueryDownloadFree(LONG i, LONG* freeBytes, LONG* ext) override
        {
            return (m_control.*queryDownloadFree)(i, freeBytes, ext);
        }
        LONG DeleteDownload(LONG i, LONG* ext) override { return (m_control.*deleteDownload)(i, ext); }

    protected:
        Ctl& m_control;
    };

    // Clears a part's member and gives the part back by release.
    template <typename T, typename R> static void Release(T*& part, R release)
    {
        if (!part) return;
        T* p = part;
        part = nullptr;
        release(p);
    }

    // A named manual-reset event of the logical device (its share name and the suffix), made once;
    // the control goes on without it when it cannot be made.
    static bool DeviceEvent(Ctl& c, plat::UniqueHandle& event, const char16_t* suffix)
    {
        if (!event) {
            const std::u16string name = c.m_property->GetDeviceName() + suffix;
            event.reset(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        }
        return true;
    }
};

// The rows over the store, after it and the journal share: the command builder, the options, the
// state, the bitmap creator, the NV information, the registered bitmaps and the text part.
template <typename Ctl>
inline constexpr AssemblyStep<Ctl> kStoreRows[] = {
    {"command builder", &CommonPartSteps<Ctl>::Rcmd},
    {"options", &CommonPartSteps<Ctl>::Options},
    {"state", &CommonPartSteps<Ctl>::State},
    {"bitmap creator", &CommonPartSteps<Ctl>::BitmapCreator},
    {"NV information", &CommonPartSteps<Ctl>::NVInfo},
    {"registered bitmaps", &CommonPartSteps<Ctl>::RegisteredBitmaps},
    {"text", &CommonPartSteps<Ctl>::Text},
};

// The device preparation's factory and parts.
template <typename Ctl>
inline constexpr AssemblyStep<Ctl> kPreparationRows[] = {
    {"preparation factory", &CommonPartSteps<Ctl>::PreparationFactory},
    {"preparation parts", &CommonPartSteps<Ctl>::PreparationParts},
};

// The logical device's recovery mark, after the control's preparation.
template <typename Ctl>
inline constexpr AssemblyStep<Ctl> kRecoveryRows[] = {
    {"recovery mark", &CommonPartSteps<Ctl>::Recovering},
};

// InitClass over a control's own groups of rows and the common ones, in the order both
// factory-built controls make their parts: its store rows, the journal share on its device core
// (the core's calls, as JournalShare takes them), kStoreRows, its output rows, kPreparationRows,
// its preparation rows, kRecoveryRows.
template <const auto& store, const auto& output, const auto& preparation, auto createShare, auto createStore,
          auto bindShare, auto bindStore, typename Ctl>
LONG InitFactoryParts(Ctl& c, const std::u16string& deviceKey, LONG* ext)
{
    using Common = CommonPartSteps<Ctl>;
    static constexpr AssemblyStep<Ctl> kShare[] = {
        {"journal share", &Common::template JournalShare<createShare, createStore, bindShare, bindStore>},
    };
    static constexpr auto kParts = JoinSteps(store, kShare, kStoreRows<Ctl>, output, kPreparationRows<Ctl>,
                                             preparation, kRecoveryRows<Ctl>);
    return Common::InitClass(c, kParts, deviceKey, ext);
}

}   // namespace printerkit
