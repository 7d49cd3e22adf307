#include "posprinter/models/shared/CPtrCompactCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "posprinter/models/shared/C472SettingSteps.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/RegistryOptions.h"
#include "posshared/COposRegistry.h"

#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

namespace c472cmd {
constexpr LONG SelectPrinter = 49;
constexpr LONG MemorySwitchWrite = 82;
}   // namespace c472cmd

constexpr PTR_DATA_INFO kSettingWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};

constexpr LONG kPaperWidthSetting = 0x1;
constexpr DWORD kPollMs = 50;

constexpr LONG kRemoveAllOutput = 1;

constexpr LONG kInfoModelId = 1, kInfoItem8 = 8, kInfoMaker = 10, kInfoFont = 13;

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The compact part factory: the control's part set, the family's builder, port part and rotation
// classes, the common parts for the rest.
class CPtrCompactInstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrCompactInstanceFactory(const CompactFamily& family, const CompactPartClasses& parts)
        : m_family(family), m_parts(parts)
    {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override { return m_parts.makeProperty(base); }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return m_parts.makeRcmd ? m_parts.makeRcmd(property) : m_family.makeRcmd(property);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        if (m_parts.makeIO) return m_parts.makeIO(property, state, rcmd, options, events, store);
        return m_family.makeIO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (m_parts.makeInfo) return m_parts.makeInfo(property, rcmd, io);
        return CPtrCommonInstanceFactory::CreateInfo(property, rcmd, io);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                               CPtrStateOwner* control) override
    {
        if (m_parts.makeState) return m_parts.makeState(property, events, control);
        return CPtrCommonInstanceFactory::CreateState(property, events, control);
    }
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                           CPtrOptions* options) override
    {
        if (m_parts.makeBitmapCreator) return m_parts.makeBitmapCreator(property, rcmd, options);
        return CPtrCommonInstanceFactory::CreateBitmapCreator(property, rcmd, options);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        // The receipt's part is the family's; the slip's the common one.
        if (station != 0) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
        return m_family.makeRotate(m_parts.rotation, station, property, rcmd, text);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        return m_parts.makePreparationParts();
    }

private:
    const CompactFamily& m_family;
    const CompactPartClasses& m_parts;
};

std::string deviceString(const std::u16string& deviceKey, const char* name, bool* found)
{
    posshared::COposRegistry reg;
    std::string value;
    *found = reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString(name, value) == posshared::kRegOk;
    return value;
}

}   // namespace

CPtrCompactCtl::~CPtrCompactCtl() = default;

CPtrBaseInstanceFactory* CPtrCompactCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrCompactInstanceFactory(Family(), PartClasses());
}

DWORD CPtrCompactCtl::RestartWaitMs() const
{
    bool found = false;
    const std::string group = deviceString(m_deviceName, "GroupID", &found);
    return found && group == "Ptrs_E" ? kRestartWaitGroupEMs : kRestartWaitMs;
}

// ---- claim

LONG CPtrCompactCtl::InitializeDevice(LONG* ext)
{
    // The compact models know no offline execution and take the string without leading NULs.
    return SendInitialisation(LeadingZeros::No,
                              Family().resendDownloadImages ? ResendImages::Yes : ResendImages::No, ext);
}

LONG CPtrCompactCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG changed = 0, on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        changed = *ext;
    }
    if (Family().settings == CompactSettings::NotifyOnly) {
        *ext = changed;
        return OPOS_SUCCESS;
    }
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    LONG paperType = -1;
    if ((r = CheckCustomValue116(&paperType, ext)) != OPOS_SUCCESS) {
        if (*ext == OPOS_EX_NO_REPLY && Family().paperTypeNoReplyExt != 0)
            *ext = Family().paperTypeNoReplyExt;
        return r;
    }
    if ((r = WritePaperType(paperType, ext)) != OPOS_SUCCESS) return r;
    if (*ext != 0) changed = 1;
    LONG option = -1;
    if (m_options && m_options->GetOption(setupoption::PaperType, &option) != 0) option = -1;
    ApplyPaperType(m_paperTypeFixed ? 0 : option);
    *ext = changed;
    return OPOS_SUCCESS;
}

LONG CPtrCompactCtl::CheckMemorySwitch(LONG* on, LONG* ext)
{
    DeviceSetup setup = Setup();
    return C472ReadSettingSwitch(setup, on, ext);
}

LONG CPtrCompactCtl::WriteMemorySwitch(LONG* ext)
{
    // The record carries the paper width: asked of the printer when a station may read it, else
    // the 80 mm record, the only one the service then knows.
    return WriteSettingRecord(AnyStationReadsPaperWidth(), kSettingWriteRecord, ext);
}

LONG CPtrCompactCtl::WriteSettingRecord(bool askWidth, const PTR_DATA_INFO& record, LONG* ext,
                                        NarrowReply narrow)
{
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    LONG width = kC472Paper80mm;
    LONG r = OPOS_SUCCESS;
    if (askWidth) {
        CStringEx reply;
        const SettingReplyLength length =
            narrow == NarrowReply::Byte1 ? SettingReplyLength::Exact : SettingReplyLength::AtLeast;
        if ((r = C472QueryPaperSetting(setup, reply, ext, length)) != OPOS_SUCCESS) return r;
        // The information reply ends in its NUL: three bytes hold one character after byte 0.
        if (reply[1] == '1' && (narrow != NarrowReply::OnlyOne || reply.size() == 3)) width = kC472Paper58mm;
    }
    CStringEx b = setup.Command(c472cmd::SelectPrinter);
    b.Append(setup.Command(c472cmd::MemorySwitchWrite, 0, width));
    m_io->PrepareReply(kExclusiveOn, 0);
    r = setup.SendRestarting(b, record, ext);
    if (r == OPOS_SUCCESS) {
        LONG ready = 0;
        r = setup.WaitForPrinterReady(RestartWaitMs(), SetupRoad::Claim, &ready, ext);
    }
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrCompactCtl::ReadPaperWidth(LONG* width, LONG* ext)
{
    DeviceSetup setup = Setup();
    return C472ReadPaperWidth(setup, m_property, m_io, width, ext);
}

bool CPtrCompactCtl::AnyStationReadsPaperWidth()
{
    for (LONG station : {2, 0, 1})
        if (Property(stid::Paper, station) & kPaperWidthSetting) return true;
    return false;
}

void CPtrCompactCtl::ApplyPaperType(LONG paperType)
{
    if (m_property) ApplyReceiptPaperType(*m_property, paperType);
}

LONG CPtrCompactCtl::VerifyIdentity(LONG* last, LONG* ext)
{
    *ext = 0;
    *last = OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG r = info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG item8 = 0;
    if (info->GetInfoNumber(kInfoItem8, &item8) == OPOS_SUCCESS && item8 != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string maker;
    if (Property(pid::InfoKind) == 2 && info->GetInfoString(kInfoMaker, maker) == OPOS_SUCCESS &&
        maker != kMakerText) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG model = 0;
    *last = info->GetInfoNumber(kInfoModelId, &model);
    if (*last == OPOS_SUCCESS && model != Property(pid::ModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCompactCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = VerifyIdentity(&last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (Property(pid::CapCharacterSet) == 11) {
        std::string font;
        last = PrinterInfo()->GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS) SelectMultilingualCodePage(trimRight(font));
    }
    return last;
}

// ---- clear and release

LONG CPtrCompactCtl::ClearOutputQueues(LONG*)
{
    DropPendingOutput();
    LONG ignored = 0;
    ClearPrinterBuffer(&ignored);
    return OPOS_SUCCESS;
}

LONG CPtrCompactCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    if (IsSharedJournalBusy()) return OPOS_E_BUSY;
    ClearOutputQueues(ext);
    return OPOS_SUCCESS;
}

LONG CPtrCompactCtl::Release(LONG* ext)
{
    *ext = 0;
    SetEvent(m_releasing.get());
    ClearOutputQueues(ext);
    SetEvent(m_threadStop.get());
    {
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        if (m_recoveryThread) {
            WaitForSingleObject(m_recoveryThread.get(), INFINITE);
            m_recoveryThread.reset();
            m_recoveryThreadId = 0;
        }
    }
    while (WaitForSingleObject(m_firmwareBusy.get(), 0) == WAIT_OBJECT_0) plat::sleepMs(kPollMs);
    if (m_events) m_events->RemoveAll(0);
    if (m_async) m_async->Stop();
    if (m_claimSetup == 1) {
        if (m_state) m_state->DisableInitialized();
    } else if (m_prepared == 1) {
        if (m_preparation) m_preparation->Stop(0);
        m_prepared = 0;
    }
    SetProperty(PIDX_DeviceEnabled, 0);
    SetProperty(PIDX_Claimed, 0);
    if (!m_io) {
        ResetEvent(m_releasing.get());
        return OPOS_E_ILLEGAL;
    }
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_io->RemoveOutput(kRemoveAllOutput, -1);
    LONG r = m_io->Release();
    if (m_state) {
        m_state->Release();
        m_state->DisableInitialized();
    }
    ResetEvent(m_releasing.get());
    if (m_claimSetup == 1 && m_statistics) r = m_statistics->ExitStatistics();
    m_claimed = 0;
    return r;
}

bool CompactPulseAllowed(const std::u16string& deviceKey)
{
    return printerkit::DevicePortConfigured(plat::encode(CP_ACP, deviceKey), "Port");
}

}   // namespace posprinter
