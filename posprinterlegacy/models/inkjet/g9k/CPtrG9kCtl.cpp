// The family's controls: the parts they make, the claim-time steps, the recovery and the release.
// The slip's operations are in CPtrG9kCtlSlip.cpp.
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kAsync.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kDevicePreparationParts.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kIO.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kOptions.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9666Text.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRotate.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSteps.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTransaction.h"
#include "posprinterlegacy/output/CPtrRotate.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <array>
#include <cctype>
#include <string_view>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

using namespace plat::opos;
using printerkit::kIndexSlip;

namespace {

// Numbers of installation options, read through Option() or straight from the options part.
constexpr LONG kOptionSendSync = 2, kOptionPageModeWidth = 35;
constexpr LONG kPageModeWidthSelectable = 8600, kPageModeWidth = 8601;
constexpr LONG kItemTopSensor = 21;
// Length of the wait between two recovery passes; the stop event cuts it short.
constexpr DWORD kRecoveryPassMs = 100;
constexpr LONG kOptionEndorsement = 27, kOptionRecFontSizeType = 29, kOptionSlpFontSizeType = 30, kOptionOcrb = 32;
constexpr LONG kTypefaceOcrb = 0x08;

}   // namespace

// ---- the creator

namespace {

// Each model's names in the order plain, "P", "U", "E".
enum class Model { G9222, G9333, G9666, G9888 };
// The empty suffix stands for the plain model name. The order has no effect on the match, since
// modelOf compares the whole length.
constexpr std::string_view kSuffixes[] = {"", "P", "U", "E"};
constexpr std::pair<std::string_view, Model> kModels[] = {
    {"QV-G9222", Model::G9222}, {"QV-G9333", Model::G9333}, {"QV-G9666", Model::G9666}, {"QV-G9888", Model::G9888}};

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal lengths are settled first, so the loop can index both strings with one counter.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The whole name must be a base plus one suffix: "qv-g9666p" has 8 + 1 characters and gives G9666,
// while "QV-G9666X" fits no suffix and falls through to G9222. The length test comes first and
// keeps both substr calls within the name.
Model modelOf(std::string_view deviceName)
{
    for (const auto& [base, model] : kModels)
        for (std::string_view suffix : kSuffixes)
            if (deviceName.size() == base.size() + suffix.size() &&
                sameIgnoringCase(deviceName.substr(0, base.size()), base) &&
                sameIgnoringCase(deviceName.substr(base.size()), suffix))
                return model;
    return Model::G9222;
}

}   // namespace

// Makes the control with new and hands it to the caller; null stands for a lack of memory, and
// other exceptions pass through. A name that modelOf does not know gets the plain CPtrG9kCtl.
CPtrCommonCtl* CreateInkjetFamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                     const std::string& deviceName, LONG modelIndex)
{
    try {
        switch (modelOf(deviceName)) {
        case Model::G9333: return new CPtrG9333Ctl(service, property, events, deviceName, modelIndex);
        case Model::G9666: return new CPtrG9666Ctl(service, property, events, deviceName, modelIndex);
        case Model::G9888: return new CPtrG9888Ctl(service, property, events, deviceName, modelIndex);
        case Model::G9222: break;
        }
        return new CPtrG9kCtl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- CPtrG9kCtl

CPtrG9kCtl::CPtrG9kCtl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
                       LONG modelIndex)
    : CPtrCommonCtl(service, property, events, std::move(deviceName), modelIndex)
{}

// The destructors of derived controls have already run here, so a virtual call made during
// ExitClass reaches this class's version, not one of theirs.
CPtrG9kCtl::~CPtrG9kCtl() { ExitClass(); }

// Answers 0 while there is no property store, which the capability tests in this file take as "not
// selectable".
LONG CPtrG9kCtl::Number(LONG id, LONG station) const
{
    return m_ptrProperty ? m_ptrProperty->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrG9kCtl::SetNumber(LONG id, LONG value, LONG station)
{
    // A write without a store is dropped without a sign to the caller.
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(id, value, station, 1);
}

// An option that cannot be read, or a missing options part, gives -1. Callers choose their default
// by how they compare: "== 1" takes -1 as off, "!= 0" and "!= 1" take it as on.
LONG CPtrG9kCtl::Option(LONG id) const
{
    LONG value = -1;
    if (!m_options || m_options->GetOption(id, &value) != OPOS_SUCCESS) return -1;
    return value;
}

std::u16string CPtrG9kCtl::GroupId() const { return CPtrSetupSteps::GroupId(m_deviceKey); }

bool CPtrG9kCtl::TracksProcessIds() const
{
    // An unread option gives -1, which is not 1, so process ids are then tracked wherever the
    // completion request is 3.
    return Number(pid::CompletionRequest) == 3 && Option(kOptionSendSync) != 1;
}

void CPtrG9kCtl::HoldWorker(LONG on)
{
    // Does nothing when there is no worker yet or the worker has no hold, as HoldOf then gives
    // null.
    if (CPtrG9kHold* hold = HoldOf(m_async.get())) hold->SetHold(on);
}

CPtrG9kTransaction* CPtrG9kCtl::SlipTransaction() const
{
    // Null when the slip has no transaction part or one of another class, so callers have to
    // check.
    return dynamic_cast<CPtrG9kTransaction*>(Transaction(kIndexSlip));
}

CPtrCommonProperty* CPtrG9kCtl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrG9kProperty(base); }

CPtrCommonState* CPtrG9kCtl::CreateState()
{
    return new CPtrG9kState(&m_propertyHolder, m_events.get(), &m_stateOwner);
}

CPtrOptions* CPtrG9kCtl::CreateOptions(const std::u16string& deviceKey)
{
    return new CPtrG9kOptions(deviceKey, &m_propertyHolder);
}

CPtrCommonRcmd* CPtrG9kCtl::CreateRcmd() { return new CPtrG9kRcmd(&m_propertyHolder); }

CPtrIO* CPtrG9kCtl::CreateIO()
{
    return new CPtrG9kIO(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr, &m_journalStoreHolder);
}

CPtrTransaction* CPtrG9kCtl::CreateTransaction(LONG stationIndex)
{
    if (stationIndex == kIndexSlip) return new CPtrG9kTransaction(stationIndex, &m_propertyHolder, &m_rcmdHolder);
    return CPtrCommonCtl::CreateTransaction(stationIndex);
}

// Both choices carry the hold. A worker without it would be passed over by HoldWorker and could
// send jobs in the middle of a recovery.
printerkit::CPtrAsync* CPtrG9kCtl::CreateAsync(bool processIds)
{
    if (processIds)
        return new CPtrG9kAsyncProcessID(&m_propertyHolder, &m_ioHolder, m_events.get(), m_options.get(), &m_state,
                                         nullptr, kLegacyCommandIds);
    return new CPtrG9kAsync(&m_propertyHolder, &m_ioHolder, m_events.get(), nullptr, &m_state,
                            kLegacyCommandIds);
}

printerkit::CPtrBaseRotate* CPtrG9kCtl::CreateRotate(LONG stationIndex)
{
    // The rotation parts receive the address of this holder, not the text part itself. The text
    // part must exist by now, or the holder carries null.
    m_textHolder = m_text.get();
    if (stationIndex == kIndexSlip) return new CPtrG9kRotate(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
    return new CPtrRotate(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

CPtrDevicePreparationParts* CPtrG9kCtl::CreatePreparationParts() { return MakeG9kPreparationParts(); }

LONG CPtrG9kCtl::InitClass(const std::u16string& deviceKey, LONG* ext) { return CPtrCommonCtl::InitClass(deviceKey, ext); }

void CPtrG9kCtl::OpenHook() { ApplyInstallationOptions(); }

// Settles the capabilities that an installation option decides. Both-sides printing is touched
// just where the slip declares it selectable, and an unread option switches it off.
void CPtrG9kCtl::ApplyInstallationOptions()
{
    if (Number(stid::EndorsementSelectable, kIndexSlip) == 1)
        SetBothSidesPrintCapability(Option(kOptionEndorsement) == 1 ? 1 : 0);
    ApplyFontSizeOptions();
}

// A station whose font size is not selectable keeps its type. On a selectable one the option value
// 1 gives type 1, and any other value, -1 included, gives type 0.
void CPtrG9kCtl::ApplyFontSizeOptions()
{
    CPtrG9kSteps steps(SetupParts());
    if (Number(stid::FontSizeSelectable, 0) == 1) steps.SetFontSizeType(0, Option(kOptionRecFontSizeType) == 1 ? 1 : 0);
    if (Number(stid::FontSizeSelectable, kIndexSlip) == 1)
        steps.SetFontSizeType(kIndexSlip, Option(kOptionSlpFontSizeType) == 1 ? 1 : 0);
}

LONG CPtrG9kCtl::CapabilityByte() { return CPtrG9kSteps::CapabilityByte(m_info.get()); }

// The capability text is applied after the common check has succeeded, and not when InfoKind is 0.
// A failure of the check is returned as it came.
LONG CPtrG9kCtl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    const LONG rc = CPtrCommonCtl::VerifyDevice(modelIndex, ext);
    if (rc == OPOS_SUCCESS && Number(pid::InfoKind) != 0) CPtrG9kSteps(SetupParts()).ApplyCapabilityText(m_info.get());
    return rc;
}

void CPtrG9kCtl::SetBothSidesPrintCapability(LONG on) { CPtrG9kSteps(SetupParts()).ApplyBothSides(on); }

// Runs the claim-time settings in a fixed order: memory switch, font sizes, paper width; the first
// failure ends it with its code in *ext. On success *ext is 1 if the paper width changed something
// or the reset reported a restart: changed 0 and restarted 1 give 1, both 0 give 0.
LONG CPtrG9kCtl::ApplyPrinterSettings(LONG* ext)
{
    *ext = 0;
    LONG flag = 0, restarted = 0, index = -1, changed = 0;
    if (const LONG rc = QueryMemorySwitch(&flag, ext); rc != OPOS_SUCCESS) return rc;
    // A flag other than 0 skips the reset, and restarted then stays 0.
    if (flag == 0)
        if (const LONG rc = SetMemorySwitch(&restarted); rc != OPOS_SUCCESS) {
            *ext = restarted;
            return rc;
        }
    if (const LONG rc = ReadFontSizeTypes(ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = QueryPaperWidth(&index, ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = ApplyPaperWidth(index, &changed); rc != OPOS_SUCCESS) {
        *ext = changed;
        return rc;
    }
    *ext = changed != 0 || restarted == 1 ? 1 : 0;
    return OPOS_SUCCESS;
}

// *ext carries the flag on success, the extended code on failure.
LONG CPtrG9kCtl::SetMemorySwitch(LONG* ext)
{
    // The flag needs a variable of its own, since the step reports flag and extended code
    // separately while the caller has one slot for both.
    LONG flag = 0;
    const LONG rc = CPtrG9kSteps(SetupParts()).ResetPrinterAndWait(&flag, ext);
    if (rc == OPOS_SUCCESS) *ext = flag;
    return rc;
}

LONG CPtrG9kCtl::ReadFontSizeTypes(LONG* ext)
{
    return CPtrG9kSteps(SetupParts()).ReadFontSizeTypes(CPtrG9kSteps::FontRule::Both, ext);
}

LONG CPtrG9kCtl::QueryPaperWidth(LONG* value, LONG* ext) { return CPtrG9kSteps(SetupParts()).ReadPaperLayout(value, ext); }

// *changed carries the flag on success, the extended code on failure.
LONG CPtrG9kCtl::ApplyPaperWidth(LONG value, LONG* changed)
{
    // Kept apart from *changed, so that on success the caller sees the flag and not an extended
    // code.
    LONG ext = 0;
    const LONG rc = CPtrG9kSteps(SetupParts()).ApplyPaperLayout(value, changed, &ext);
    if (rc != OPOS_SUCCESS) *changed = ext;
    return rc;
}

LONG CPtrG9kCtl::WaitForRestart(LONG timeout, LONG* out)
{
    return CPtrG9kSteps(SetupParts()).WaitForPrinterRestart(timeout, out);
}

// The recovery worker: the printer brought up again with the worker on hold, every 100 ms until
// it succeeds or the stop event ends it; after a failed pass only the real-time status is asked.
void CPtrG9kCtl::RecoveryWorker()
{
    // The state and the hold are both set before the first pass, so the worker sends no new job
    // while the printer is being brought up.
    SetEvent(m_recoveryRunning.get());
    if (m_state) m_state->EnableRecovering();
    HoldWorker(1);
    LONG failed = 0;
    // The wait is also the pause, so the first pass starts 100 ms after the thread does. A stop
    // leaves the loop and still runs the clean-up below it.
    while (WaitForSingleObject(m_workerStop.get(), kRecoveryPassMs) != WAIT_OBJECT_0) {
        LONG ext = 0;
        if (failed != 0) {
            // The status result becomes the new failed value. If a bring-up fails, the next pass
            // asks the status; once that answers 0, the pass after it tries the whole bring-up
            // again.
            failed = GetRealtimeStatus(&ext);
            continue;
        }
        if (m_io) m_io->RemoveOutput(3, -1);
        failed = InitializeDevice(&ext);
        // Each step runs only if the one before it returned 0. SetupDevice needs an initialised
        // printer, and the registered bitmaps follow for stations 0 and 1.
        if (failed == 0) failed = SetupDevice(&ext);
        if (failed == 0) failed = DownloadRegisteredBitmaps(0, &ext);
        if (failed == 0) failed = DownloadRegisteredBitmaps(1, &ext);
        if (failed == 0) {
            // The settings noted as sent date from before the recovery. Without this, a later job
            // could leave out a setting that the printer has lost.
            if (m_io) m_io->GetSetting()->InvalidateAll();
            break;
        }
    }
    // The hold goes before the recovering state ends. In the other order the worker could take a
    // job again and have it refused with 106/10019 by a hold about to vanish.
    HoldWorker(0);
    // The side to feed is kept just while the top sensor item reads 1 for the slip; otherwise it
    // goes back to 0.
    if (IsStateItem(kItemTopSensor, kIndexSlip) != 1) SetNumber(stid::SlipSideToFeed, 0, kIndexSlip);
    if (m_state) m_state->DisableRecovering();
    // Reset last, so a thread watching these events sees the end once the state and the worker are
    // back to normal.
    ResetEvent(m_recoveryRunning.get());
    ResetEvent(m_recovering.get());
}

// The printer keeps a form waiting at its entrance, and its insertion lamp, as they are.
void CPtrG9kCtl::SettleSlipAtRelease() {}

// ---- CPtrG9333Ctl, CPtrG9888Ctl: the page-mode width

namespace {

void applyPageModeWidth(CPtrCommonProperty* property, CPtrOptions* options)
{
    // A model whose width is not selectable keeps the value from its own table.
    if (!property || !options || property->GetPropertyNumber(kPageModeWidthSelectable, 0, 1) == 0) return;
    LONG width = -1;
    options->GetOption(kOptionPageModeWidth, &width);
    // -1 is the start value, so an option that yields nothing ends up as width 1, for the receipt
    // and the slip alike.
    if (width == -1) width = 1;
    property->SetPropertyNumber(kPageModeWidth, width, 0, 1);
    property->SetPropertyNumber(kPageModeWidth, width, kIndexSlip, 1);
}

}   // namespace

CPtrG9333Ctl::~CPtrG9333Ctl() = default;

CPtrCommonProperty* CPtrG9333Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrG9333Property(base); }

LONG CPtrG9333Ctl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG rc = CPtrG9kCtl::Open(deviceClass, deviceName, control);
    // Needs the property store and the options that a successful Open leaves behind; after a
    // failure neither is touched.
    if (rc == OPOS_SUCCESS) applyPageModeWidth(PtrProperty(), Options());
    return rc;
}

// ---- CPtrG9666Ctl

CPtrG9666Ctl::~CPtrG9666Ctl() = default;

CPtrCommonProperty* CPtrG9666Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrG9666Property(base); }

CPtrCommonRcmd* CPtrG9666Ctl::CreateRcmd() { return new CPtrG9666Rcmd(&m_propertyHolder); }

CPtrIO* CPtrG9666Ctl::CreateIO()
{
    return new CPtrG9666IO(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr,
                           &m_journalStoreHolder);
}

CPtrDevicePreparationParts* CPtrG9666Ctl::CreatePreparationParts() { return MakeG9666PreparationParts(); }

CPtrText* CPtrG9666Ctl::CreateText()
{
    return new CPtrG9666Text(&m_propertyHolder, &m_rcmdHolder, m_registeredList.get(), &m_textOptions);
}

printerkit::CPtrBaseRotate* CPtrG9666Ctl::CreateRotate(LONG stationIndex)
{
    // Filled before either rotation part is made, as in CPtrG9kCtl; here the receipt has its own
    // OCR-B variant too.
    m_textHolder = m_text.get();
    if (stationIndex == kIndexSlip)
        return new CPtrG9666SlpRotate(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
    return new CPtrG9666RecRotate(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

CPtrTransaction* CPtrG9666Ctl::CreateTransaction(LONG stationIndex)
{
    // Unlike in CPtrG9kCtl, the other stations get a family transaction as well, not the common
    // one.
    if (stationIndex == kIndexSlip) return new CPtrG9666SlpTransaction(stationIndex, &m_propertyHolder, &m_rcmdHolder);
    return new CPtrG9666Transaction(stationIndex, &m_propertyHolder, &m_rcmdHolder);
}

// The family's check comes first, and its failure ends the method before the typeface is touched.
// The typeface then follows the capability byte taken from m_info.
LONG CPtrG9666Ctl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    const LONG rc = CPtrG9kCtl::VerifyDevice(modelIndex, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // Unread (the identity is not asked, 0x10000 0): no alternative typeface.
    CPtrG9kSteps(SetupParts()).ApplyTypeface(CapabilityByte());
    return OPOS_SUCCESS;
}

// Leaves out the both-sides step of CPtrG9kCtl and adds the typeface. Only an option value of 0
// takes OCR-B away; an unread one (-1) keeps it.
void CPtrG9666Ctl::ApplyInstallationOptions()
{
    ApplyFontSizeOptions();
    if (Number(pid::OcrbFont) == 1)
        CPtrG9kSteps(SetupParts()).ApplyTypeface(Option(kOptionOcrb) != 0 ? kTypefaceOcrb : 0);
}

// Sends the OCR-B setup and then marks the state initialised. If sending fails, the mark is not
// set here. Without a port part or a command builder it reports success but sends and marks
// nothing. RecoveryWorker calls it after InitializeDevice.
LONG CPtrG9666Ctl::SetupDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    if (const LONG rc = CPtrG9kSteps(SetupParts()).SendOcrbSetup(ext); rc != OPOS_SUCCESS) return rc;
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

// Cleared output may have asked for a typeface that never reached the printer. The wanted typeface
// of the station last sent to is therefore put back to the active one: wanted 1 with active 0
// becomes 0.
LONG CPtrG9666Ctl::ClearOutput(LONG* ext)
{
    const LONG rc = CPtrG9kCtl::ClearOutput(ext);
    if (rc != OPOS_SUCCESS || !m_io) return rc;
    printerkit::SettingValues sent;
    // A negative station means that no station's settings have been sent, so there is nothing to
    // put back.
    if (m_io->GetSetting()->GetSentSettings(&sent) == OPOS_SUCCESS && sent.Station >= 0)
        SetNumber(g9kid::OcrbWanted, Number(g9kid::OcrbActive, sent.Station), sent.Station);
    return rc;
}

// ---- CPtrG9888Ctl

CPtrG9888Ctl::~CPtrG9888Ctl() = default;

CPtrCommonProperty* CPtrG9888Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrG9888Property(base); }

LONG CPtrG9888Ctl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG rc = CPtrG9666Ctl::Open(deviceClass, deviceName, control);
    // Runs after the whole Open of CPtrG9666Ctl, so the width is written last, as in CPtrG9333Ctl.
    if (rc == OPOS_SUCCESS) applyPageModeWidth(PtrProperty(), Options());
    return rc;
}

CPtrDevicePreparationParts* CPtrG9888Ctl::CreatePreparationParts() { return MakeG9888PreparationParts(); }

// Differs from the family's version just in the rule, LargeOnly in place of Both;
// ApplyPrinterSettings uses the result in the same way.
LONG CPtrG9888Ctl::ReadFontSizeTypes(LONG* ext)
{
    return CPtrG9kSteps(SetupParts()).ReadFontSizeTypes(CPtrG9kSteps::FontRule::LargeOnly, ext);
}

}   // namespace posprinterlegacy
