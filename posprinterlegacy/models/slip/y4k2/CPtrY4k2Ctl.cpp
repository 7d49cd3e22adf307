/*
 * Picks the control class for a device name and supplies the steps in which the printers of the
 * family differ. Each class hands its own property store, command, state and info parts to the
 * common control through the Create functions, and the other methods then work on those shared
 * parts through the members. The language and the supported firmware level live in the property
 * store, so a step that changes them has to run before one that reads them. Methods with an ext
 * argument clear it on entry or pass it on, and the first failing step usually ends the call with
 * its result.
 */
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2DevicePreparationParts.h"
#include "posprinterlegacy/models/shared/IdentityCheck.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Parts.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Property.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <span>

#include <new>
#include <string_view>

namespace posprinterlegacy {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

constexpr LONG kIndexSlip = 1;
// Bit 17 is 0x20000, tested against the slip station's FunctionFlags.
constexpr LONG kSlipHasLamp = 1 << 17;   // the slip's FunctionFlags bit: it has a lamp
constexpr LONG kInfoFirmware = 7;
constexpr LONG kFirmwareWithoutWarning = 68;
constexpr LONG kOptionLedControl = 10, kOptionMultilingualFont = 1001;
constexpr LONG kItemSlipEmpty = 11, kItemWaiting = 14, kItemAtEntrance = 17;
constexpr LONG kLampAfterEmpty = 2;
constexpr printerkit::PTR_DATA_INFO kLampRecord{-1, -2, 1, 6, -1, 0, 0x321, 0};

// Gives null when the memory for the part itself cannot be had; an exception thrown by the part's
// constructor still passes through.
template <class Part, class... Args> Part* make(Args&&... args) { return new (std::nothrow) Part(std::forward<Args>(args)...); }

// The family's names: each model plain, "P", "U", "E" and the multi-language "M", "PM", "MU", "ME".
enum class Model { Y4k2, Y4k2Mlt, Y4333, N367, N367Mlt };
// The empty suffix stands for the bare model name.
constexpr std::string_view kSingleByte[] = {"", "P", "U", "E"};
constexpr std::string_view kMultiLanguage[] = {"M", "PM", "MU", "ME"};

// True only for the base followed by exactly one of the suffixes, in any case. "QV-N367PM" has 9
// characters, 7 for the base and 2 for "PM", so it matches. The length is compared first, which
// also keeps both substr calls within the name.
bool named(std::string_view deviceName, std::string_view base, std::span<const std::string_view> suffixes)
{
    for (std::string_view suffix : suffixes)
        if (deviceName.size() == base.size() + suffix.size() &&
            plat::equalsNoCase(deviceName.substr(0, base.size()), base) &&
            plat::equalsNoCase(deviceName.substr(base.size()), suffix))
            return true;
    return false;
}

Model modelOf(std::string_view name)
{
    if (named(name, "QV-Y4111II", kMultiLanguage)) return Model::Y4k2Mlt;
    if (named(name, "QV-Y4333", kSingleByte)) return Model::Y4333;
    if (named(name, "QV-N367", kSingleByte)) return Model::N367;
    if (named(name, "QV-N367", kMultiLanguage)) return Model::N367Mlt;
    // Reached by the plain QV-Y4111II names as well as by unknown ones; "QV-Y4333M" ends here too,
    // as that model is only looked up with the single-byte suffixes.
    return Model::Y4k2;
}

}   // namespace

// The caller gets a raw pointer from new. Only std::bad_alloc is turned into null, whether it
// comes from the object or from something its constructor allocates.
CPtrCommonCtl* CreateHybridFamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                     const std::string& deviceName, LONG modelIndex)
{
    try {
        switch (modelOf(deviceName)) {
        case Model::Y4k2Mlt: return new CPtrY4k2MltCtl(service, property, events, deviceName, modelIndex);
        case Model::Y4333: return new CPtrY4333Ctl(service, property, events, deviceName, modelIndex);
        case Model::N367: return new CPtrN367Ctl(service, property, events, deviceName, modelIndex);
        case Model::N367Mlt: return new CPtrN367MltCtl(service, property, events, deviceName, modelIndex);
        case Model::Y4k2: break;
        }
        return new CPtrY4k2Ctl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- what both lines share

CPtrHybridCtl::~CPtrHybridCtl() = default;

// Without a property store the answer is 0, so a caller can't tell a missing store from a stored
// 0.
LONG CPtrHybridCtl::Number(LONG id, LONG station) const
{
    return m_ptrProperty ? m_ptrProperty->GetPropertyNumber(id, station, 1) : 0;
}

LONG CPtrHybridCtl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *ext = 0;
    *modelIndex = -1;
    // With no store there is nothing to compare: the call succeeds and modelIndex stays -1.
    if (!m_ptrProperty) return OPOS_SUCCESS;
    if (!m_info) return notAvailable(ext);
    bool checked = false;
    // Success with checked still false also ends here, so neither the language nor the firmware is
    // asked for.
    if (const LONG rc = CheckIdentity(*m_ptrProperty, *m_info, &checked, ext); rc != OPOS_SUCCESS || !checked)
        return rc;
    // The language first: a Japanese printer is compared with its own supported level.
    if (Number(PIDXPtr_CapCharacterSet) == 11) {
        std::string language;
        // A failed language query is passed over: the character set stays as it was and the
        // firmware check goes on.
        if (m_info->GetInfoString(13, language) == OPOS_SUCCESS) ApplyLanguage(language);
    }
    LONG firmware = 0;
    if (const LONG rc = m_info->GetInfoNumber(kInfoFirmware, &firmware); rc != OPOS_SUCCESS) return rc;
    // Read only after the language step, which may just have changed it. With 73 supported,
    // firmware 75 warns of a newer level, 70 of an older one, and 73 and 68 give no warning.
    const LONG supported = Number(pid::FirmwareVersion);
    if (supported < firmware)
        WarnFirmwareNewer();
    else if (firmware < supported && firmware != kFirmwareWithoutWarning)
        WarnFirmwareOlder();
    // Separate from the warnings: level 68 is not warned about but still loses the slip barcodes.
    if (firmware < hybrid::kSlipBarcodeFirmware) hybrid::DropSlipBarcodes(*m_ptrProperty, KeepsReceiptLineChars());
    return OPOS_SUCCESS;
}

LONG CPtrHybridCtl::QueryMemorySwitch(LONG* flag, LONG* ext)
{
    *flag = 0;
    *ext = 0;
    // A missing output or command part counts like a switched-off query: success with the flag at
    // 0.
    if (Number(pid::MemorySwitch) == 0 || !m_io || !m_rcmd) return OPOS_SUCCESS;
    CPtrSetupSteps steps(SetupParts());
    // The printer has to be selected ahead of the query, so both go out as one request in this
    // order.
    CStringEx request = steps.Setup().Command(cmd::SelectPrinter);
    request.Append(steps.Setup().Command(CPtrHybridRcmd::CmdResetSettingQuery, 0, -1));
    CStringEx reply;
    const LONG rc = steps.Setup().Query(request, CPtrSetupSteps::kQueryRecord, 2, printerkit::Exclusive::No,
                                        printerkit::DeviceSetup::Buffer::Counted, reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // Checked before the second byte is read below.
    if (reply.size() < 2) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    *flag = reply[1] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

// The slip's linear symbols are the family's builder whatever its resolution.
std::unique_ptr<printerkit::CPtrBaseBarcode> CPtrHybridCtl::MakeBarcodeBuilder(LONG symbology, LONG stationIndex)
{
    // Symbologies 201, 202 and 501 to 505 go to the common builder even on the slip.
    const bool twoDimensional = symbology == 201 || symbology == 202 || (symbology >= 501 && symbology <= 505);
    if (stationIndex != kIndexSlip || twoDimensional) return CPtrCommonCtl::MakeBarcodeBuilder(symbology, stationIndex);
    return std::unique_ptr<printerkit::CPtrBaseBarcode>(
        make<CPtrY4k2Barcode>(&m_propertyHolder, &m_rcmdHolder, m_options.get()));
}

// ---- the QV-Y4111II line

CPtrY4k2Ctl::CPtrY4k2Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
                         LONG modelIndex)
    : CPtrHybridCtl(service, property, events, std::move(deviceName), modelIndex)
{}
// ExitClass is called at this level because virtual calls made during a destructor no longer reach
// derived classes: here the overrides of CPtrY4k2Ctl still apply, while those of CPtrY4333Ctl are
// already gone.
CPtrY4k2Ctl::~CPtrY4k2Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrY4k2Ctl::CreateProperty(printerkit::CSoProperty* base) { return make<CPtrY4k2Property>(base); }
CPtrCommonRcmd* CPtrY4k2Ctl::CreateRcmd() { return make<CPtrY4k2Rcmd>(&m_propertyHolder); }
CPtrCommonState* CPtrY4k2Ctl::CreateState()
{
    return make<CPtrY4k2State>(&m_propertyHolder, m_events.get(), &m_stateOwner);
}
// The holders are passed by address but m_io by its present value, so the info part doesn't follow
// a later change of m_io.
CPtrCommonInfo* CPtrY4k2Ctl::CreateInfo() { return make<CPtrY4k2Info>(&m_propertyHolder, &m_rcmdHolder, m_io.get()); }
CPtrDevicePreparationParts* CPtrY4k2Ctl::CreatePreparationParts() { return MakeY4k2PreparationParts(); }

LONG CPtrY4k2Ctl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG rc = CPtrHybridCtl::Open(deviceClass, deviceName, control);
    // Only after a successful open; a failed one returns its own result with no language applied.
    if (rc == OPOS_SUCCESS && Number(pid::MultilingualFontSetup) == 1) ApplyInstallationOptions();
    return rc;
}

void CPtrY4k2Ctl::ApplyInstallationOptions()
{
    if (Number(pid::MultilingualFont) != 1) return;
    std::u16string language;
    // If no text is obtained the language stays empty, which maps to 932 and so counts as
    // Japanese.
    if (m_options) m_options->GetOptionString(kOptionMultilingualFont, language);
    // A virtual call, so a QV-Y4333 applies its own rule here.
    SetCharacterSetByLanguage(plat::encode(CP_ACP, language));
}

LONG CPtrY4k2Ctl::SetCharacterSetByLanguage(const std::string& language)
{
    // The namespace has to be written out: the member ApplyLanguage hides the free function of the
    // same name. The code page it returns is not used, and the method reports success even without
    // a store.
    if (m_ptrProperty) posprinterlegacy::ApplyLanguage(*m_ptrProperty, language, hybrid::kLanguageRule);
    return OPOS_SUCCESS;
}

CPtrY4k2MltCtl::~CPtrY4k2MltCtl() = default;
CPtrCommonProperty* CPtrY4k2MltCtl::CreateProperty(printerkit::CSoProperty* base)
{
    // The property store is all that sets this control apart from its base class.
    return make<CPtrY4k2MltProperty>(base);
}

CPtrY4333Ctl::~CPtrY4333Ctl() = default;
CPtrCommonProperty* CPtrY4333Ctl::CreateProperty(printerkit::CSoProperty* base) { return make<CPtrY4333Property>(base); }
CPtrDevicePreparationParts* CPtrY4333Ctl::CreatePreparationParts()
{
    return MakeY4333PreparationParts();
}

// The common check already applies the printer's language without the firmware level rule.
LONG CPtrY4333Ctl::VerifyDevice(LONG* modelIndex, LONG* ext) { return CPtrCommonCtl::VerifyDevice(modelIndex, ext); }

LONG CPtrY4333Ctl::SetCharacterSetByLanguage(const std::string& language)
{
    // The default rule holds level 0, so "KANJI JAPANESE" selects 932 and leaves the supported
    // firmware level alone.
    if (m_ptrProperty) posprinterlegacy::ApplyLanguage(*m_ptrProperty, language, LanguageRule{});
    return OPOS_SUCCESS;
}

// ---- the QV-N367 line

CPtrN367Ctl::CPtrN367Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
                         LONG modelIndex)
    : CPtrHybridCtl(service, property, events, std::move(deviceName), modelIndex)
{}
CPtrN367Ctl::~CPtrN367Ctl() { ExitClass(); }

CPtrCommonProperty* CPtrN367Ctl::CreateProperty(printerkit::CSoProperty* base) { return make<CPtrN367Property>(base); }
CPtrCommonRcmd* CPtrN367Ctl::CreateRcmd() { return make<CPtrN367Rcmd>(&m_propertyHolder); }
CPtrCommonState* CPtrN367Ctl::CreateState()
{
    return make<CPtrN367State>(&m_propertyHolder, m_events.get(), &m_stateOwner);
}
// This line brings its own output part; the QV-Y4111II controls keep the common one.
CPtrIO* CPtrN367Ctl::CreateIO()
{
    return make<CPtrN367IO>(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr, &m_journalStoreHolder);
}
CPtrCommonInfo* CPtrN367Ctl::CreateInfo() { return make<CPtrN367Info>(&m_propertyHolder, &m_rcmdHolder, m_io.get()); }
CPtrDevicePreparationParts* CPtrN367Ctl::CreatePreparationParts() { return MakeN367PreparationParts(); }

void CPtrN367Ctl::ApplyLanguage(const std::string& language)
{
    // Called from the device check; this line has no step at open that takes the language from an
    // option.
    if (m_ptrProperty) posprinterlegacy::ApplyLanguage(*m_ptrProperty, language, hybrid::kLanguageRule);
}

LONG CPtrN367Ctl::SetSlipLedAfterEmpty(LONG* ext)
{
    *ext = 0;
    // Any missing part, or a slip without the lamp bit, is a success with nothing sent, so callers
    // need not test for a lamp first.
    if (!m_io || !m_rcmd || !m_options || !(Number(stid::FunctionFlags, kIndexSlip) & kSlipHasLamp))
        return OPOS_SUCCESS;
    // Starts at 0 and the result of GetOption is not looked at; only a value of exactly 1 sends
    // the command.
    LONG led = 0;
    m_options->GetOption(kOptionLedControl, &led);
    if (led != 1) return OPOS_SUCCESS;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::GsS, kIndexSlip, kLampAfterEmpty), kLampRecord, ext);
}

LONG CPtrN367Ctl::EndInsertion(LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    if (Number(PIDXPtr_CapSlpPresent, kIndexSlip) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    if ((Number(pid::StatusRequests) & 0x1) == 0) return OPOS_SUCCESS;
    // The idle test is skipped when there is no common property object.
    if (m_property && m_property->GetPropertyNumber(PIDX_State) != OPOS_S_IDLE) return OPOS_E_BUSY;
    if (m_state) {
        // Printer errors and conditions come before the slip items, so such a failure is reported
        // rather than a missing slip.
        if (const LONG rc = m_state->CheckError(ext); rc != OPOS_SUCCESS) return rc;
        if (const LONG rc = m_state->CheckCondition(-2, 0, 0, 0, ext); rc != OPOS_SUCCESS) return rc;
    }
    // Asked first: while the printer waits, the slip is ejected whatever the other items say.
    if (SlipItem(kItemWaiting) == 1) return EjectSlip(ext);
    // Only an exact 0 means a slip is in place.
    if (SlipItem(kItemSlipEmpty) == 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (SlipItem(kItemAtEntrance) == 1) {
        // Select, then wait, then clear the mark: if either of the first two fails, the removal
        // mark keeps its value.
        if (const LONG rc = SelectSlipStation(ext); rc != OPOS_SUCCESS) return rc;
        if (const LONG rc = WaitSlipSelected(ext); rc != OPOS_SUCCESS) return rc;
        SetRemovalPending(0);
        return OPOS_SUCCESS;
    }
    // A failed lamp command is returned in place of the empty-slip result. The lamp call also
    // clears ext, so the extended code can only be set after it.
    if (const LONG rc = SetSlipLedAfterEmpty(ext); rc != OPOS_SUCCESS) return rc;
    *ext = OPOS_EPTR_SLP_EMPTY;
    return OPOS_E_EXTENDED;
}

LONG CPtrN367Ctl::Release(LONG* ext)
{
    *ext = 0;
    if (const LONG rc = ClearOutput(ext); rc != OPOS_SUCCESS) return rc;
    // Takes the extended code of the slip step, whose result is ignored: a failed eject or lamp
    // command doesn't stop the common release. A failed ClearOutput does, as it returns before
    // this point.
    LONG slip = 0;
    if (SlipItem(kItemWaiting) == 1)
        EjectSlip(&slip);
    else
        SetSlipLedAfterEmpty(&slip);
    return CPtrHybridCtl::Release(ext);
}

CPtrN367MltCtl::~CPtrN367MltCtl() = default;
CPtrCommonProperty* CPtrN367MltCtl::CreateProperty(printerkit::CSoProperty* base)
{
    // Differs from CPtrN367Ctl only in the store it creates.
    return make<CPtrN367MltProperty>(base);
}

}   // namespace posprinterlegacy
