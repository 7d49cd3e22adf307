#include "posprinter/models/impact/n613ii/CPtrN613IICtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIDevicePreparationParts.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIParts.h"
#include "posprinter/models/impact/n613ii/CPtrN613II_IO.h"
#include "posprinter/models/impact/n613ii/N613IIIdentity.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace posprinter {

namespace {

using namespace plat::opos;
using Model = ImpactSettingSteps::Model;

// The offline item of the state (index 0, the receipt).
constexpr LONG kOfflineItem = 9;

template <class P> CPtrBaseProperty* make(CSoProperty* base) { return new (std::nothrow) P(base); }

CPtrBaseProperty* makeProperty(N613Kind kind, CSoProperty* base)
{
    switch (kind.model) {
    case Model::Single:
        return kind.letter == 'A'   ? make<CPtrN613IIAProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613IIDProperty>(base)
                                    : make<CPtrN613IIBProperty>(base);
    case Model::Multilingual:
        return kind.letter == 'A'   ? make<CPtrN613IIAMltProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613IIDMltProperty>(base)
                                    : make<CPtrN613IIBMltProperty>(base);
    case Model::MarkPaper:
        return kind.letter == 'A'   ? make<CPtrN613IIAMltBMProperty>(base)
               : kind.letter == 'D' ? make<CPtrN613IIDMltBMProperty>(base)
                                    : make<CPtrN613IIBMltBMProperty>(base);
    }
    return nullptr;
}

bool empty(CPtrBaseProperty** p) { return !p || !*p; }

// The family's part factory: the model's property class, the N613II builder, information and port
// parts and the preparation parts; the common parts else.
class CPtrN613IIInstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrN613IIInstanceFactory(N613Kind kind) : m_kind(kind) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override { return makeProperty(m_kind, base); }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return empty(property) ? nullptr : new (std::nothrow) CPtrN613IIRcmd(property);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                     COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        if (empty(property) || !state || !rcmd || !*rcmd) return nullptr;
        return new (std::nothrow) CPtrN613II_IO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (empty(property) || !rcmd || !*rcmd || !io) return nullptr;
        return new (std::nothrow) CPtrN613IIMltInfo(property, rcmd, io);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if (m_kind.model == Model::Multilingual) return new (std::nothrow) CPtrN613IIBMltDevicePreparationParts;
        if (m_kind.model == Model::MarkPaper) return new (std::nothrow) CPtrN613IIBMltBMDevicePreparationParts;
        return new (std::nothrow) CPtrN613IIBDevicePreparationParts;
    }

private:
    N613Kind m_kind;
};

}   // namespace

CPtrN613IIBCtl::~CPtrN613IIBCtl() = default;

CPtrBaseInstanceFactory* CPtrN613IIBCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrN613IIInstanceFactory(Kind());
}

LONG CPtrN613IIBCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!plat::equalsNoCase(GroupId(), u"Ptrs_B")) {
        const LONG r = CheckOfflineExecution(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    return SendInitialisation(LeadingZeros::Yes, ResendImages::Yes, ext);
}

bool CPtrN613IIBCtl::WaitsForFirstStatus()
{
    const bool offline = m_state && m_state->IsOfflineExecution() == 1;
    return (Property(printerkit::pid::StatusRequests) & (offline ? 0x100 : 0x1)) != 0;
}

LONG CPtrN613IIBCtl::GetOfflineStatus(LONG* data, BSTR*, LONG* ext)
{
    *ext = 0;
    const auto fail = [ext](LONG rc, LONG extended) {
        *ext = extended;
        return rc;
    };
    if (!data) return fail(OPOS_E_ILLEGAL, OPOS_EX_BAD_ARGUMENT + 2);
    if (const LONG rc = CheckState(printerkit::kMustBeClaimed | printerkit::kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (m_state->IsOfflineExecution() != 1) return fail(OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    LONG errorExt = 0;
    const LONG error = m_state->CheckError(&errorExt);
    if (error == OPOS_SUCCESS) {
        // The offline item is known only when the printer answers its real-time requests offline.
        const CStringEx request = m_rcmd->GetCommand(cmd::RealtimeStatus, 0, 0);
        *data = m_state->IsOfflineExecutionCommand(CoreBytes(request.begin(), request.end())) != 1 ? 5
                : m_state->IsState(kOfflineItem, 0) == 1                                           ? 1
                                                                                                   : 0;
    } else {
        const bool machine = errorExt == OPOS_EX_CUTTER || errorExt == OPOS_EX_MECHANICAL;
        *data = error != OPOS_E_NOHARDWARE && machine ? 4 : 5;
    }
    return OPOS_SUCCESS;
}

LONG CPtrN613IIBCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG report = 0;
    const LONG r =
        ImpactSettingSteps(SetupParts(), Kind().model, SetupRoad::Claim).CheckSecondGenerationSettings(&report, ext);
    if (r != OPOS_SUCCESS) return r;
    // 1 after the switch-on restarted the printer, so that the claim initialises it again.
    *ext = report;
    return OPOS_SUCCESS;
}

LONG CPtrN613IIBCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    return VerifyN613IIPrinter(m_property, PrinterInfo(), Kind().model != Model::Single, ext);
}

LONG CPtrN613IIBCtl::SetupDevice(LONG* ext) { return SendN613SetupSequence(SetupParts(), ext); }

LONG CPtrN613IIBCtl::IsAutoPowerPort() { return 1; }

void CPtrN613IIBCtl::ApplyDefaultRecLineChars() { ApplyN613DefaultRecLineChars(m_property, m_options); }

CPtrN613IIACtl::~CPtrN613IIACtl() = default;
CPtrN613IIDCtl::~CPtrN613IIDCtl() = default;

CPtrN613IIBMltCtl::~CPtrN613IIBMltCtl() = default;

void CPtrN613IIBMltCtl::OnOpenHook()
{
    if (Property(pid::MultilingualFont) != 1 || !m_options) return;
    std::u16string font;
    m_options->GetOptionString(n613id::OptionMultilingualFont, font);
    if (font == u"SOUTH ASIA") {
        SetProperty(pid::ThaiOnePass, 1);
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(plat::encode(CP_ACP, font));
}

void CPtrN613IIBMltCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    SelectN613IIMultilingualFont(m_property, fontName);
}

CPtrN613IIAMltCtl::~CPtrN613IIAMltCtl() = default;
CPtrN613IIDMltCtl::~CPtrN613IIDMltCtl() = default;
CPtrN613IIBMltBMCtl::~CPtrN613IIBMltBMCtl() = default;
CPtrN613IIAMltBMCtl::~CPtrN613IIAMltBMCtl() = default;
CPtrN613IIDMltBMCtl::~CPtrN613IIDMltBMCtl() = default;

}   // namespace posprinter
