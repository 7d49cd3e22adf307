#include "printerkit/parts/CPtrDevicePreparationParts.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr DWORD kImageSettleMs = 50;
constexpr PTR_DATA_INFO kStatusRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};

}   // namespace

// Category 0: the printers.
CPtrDevicePreparationParts::CPtrDevicePreparationParts() : CDevicePreparationParts(0) {}
CPtrDevicePreparationParts::~CPtrDevicePreparationParts() = default;

void CPtrDevicePreparationParts::SetParts(CPtrBaseState* state, CPtrStatistics* statistics,
                                          CPtrBaseProperty* property, CPtrOptions* options,
                                          CPtrCommonRcmd* rcmd, CPtrBaseInfo* info, StoredImages* images,
                                          CPtrIO* io, CPtrAsync* async, CPtrRegisteredBmpList* bitmaps)
{
    m_state = state;
    m_statistics = statistics;
    m_property = property;
    m_options = options;
    m_rcmd = rcmd;
    m_info = info;
    m_images = images;
    m_io = io;
    m_async = async;
    m_bitmaps = bitmaps;
}

void CPtrDevicePreparationParts::SetMessagePump(LONG low, LONG high, LONG dropInput, DWORD ownerThread)
{
    m_pumpLow = low;
    m_pumpHigh = high;
    m_dropInput = dropInput;
    m_ownerThread = ownerThread;
}

void CPtrDevicePreparationParts::SetDeviceName(const std::u16string& deviceKey) { m_deviceKey = deviceKey; }

DeviceSetup CPtrDevicePreparationParts::Setup() const { return DeviceSetup(SetupParts()); }

DeviceSetupParts CPtrDevicePreparationParts::SetupParts() const
{
    DeviceSetupParts p = CommonSetupParts(m_property, m_options, m_rcmd, m_io, m_state, m_statistics);
    p.info = m_info;
    p.images = m_images;
    p.deviceKey = m_deviceKey;
    posshared::COposRegistry reg;
    std::string group;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString("GroupID", group) == posshared::kRegOk)
        p.groupId = plat::toUtf16(group);
    p.pumpLow = m_pumpLow;
    p.pumpHigh = m_pumpHigh;
    p.dropInput = m_dropInput;
    p.ownerThread = m_ownerThread;
    return p;
}

LONG CPtrDevicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return OPOS_E_ILLEGAL;
    // A printer that has not sent its status yet is asked for it, as the claim-time initialisation
    // asks.
    if (WaitForSingleObject(m_state->GetActiveHandle(), 0) != WAIT_OBJECT_0) {
        DeviceSetup setup = Setup();
        const CStringEx asb =
            setup.Command(m_state->IsOfflineExecution() == 1 ? cmd::AsbEnableAll : cmd::AsbEnable);
        // A printer without automatic status is not asked (the printer selection alone says nothing).
        if (!asb.empty()) {
            CStringEx b = setup.Command(cmd::SelectPrinter);
            b.Append(asb);
            const LONG r = setup.Send(b, kStatusRecord, ext);
            if (r != OPOS_SUCCESS) return r;
        }
    }
    if (WaitForSingleObject(m_state->GetActiveHandle(), kActiveWaitMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    LONG r = RecoverImages(ext);
    if (r == OPOS_SUCCESS) r = SetupDevice(ext);
    if (r == OPOS_SUCCESS) r = VerifyDevice(ext);
    if (r == OPOS_SUCCESS) r = InitializeDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    if (m_property) m_property->SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    m_state->SetState(5, 0);
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::Recover(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return OPOS_E_ILLEGAL;
    LONG r = RecoverImages(ext);
    if (r == OPOS_SUCCESS) r = InitializeDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    if (m_state->IsState(21, 1) != 1 && m_property)
        m_property->SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    m_state->SetState(5, 0);
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_io->SetDummySize(0);
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::Release(LONG* ext)
{
    *ext = 0;
    if (m_statistics) m_statistics->ExitStatistics();
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::GetRecoveringDummyDataSize() { return m_io ? m_io->GetDummySize() : 0; }

LONG CPtrDevicePreparationParts::RecoverImages(LONG* ext)
{
    LONG r = SyncNvImages(ext);
    if (r == OPOS_SUCCESS) r = ResendDownloadImages(0, ext);
    if (r == OPOS_SUCCESS) r = ResendDownloadImages(1, ext);
    if (r != OPOS_SUCCESS) return r;
    // The printer is given time to take the images sent again; with none sent it has nothing
    // to take.
    if (DeviceSetup setup = Setup(); setup.HasDownloadImages()) setup.Pause(kImageSettleMs);
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::SyncNvImages(LONG* ext) { return Setup().SyncNvImageList(ext); }

LONG CPtrDevicePreparationParts::GetNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    return Setup().QueryNvKeyList(stationIndex, keys, ext);
}

LONG CPtrDevicePreparationParts::RewriteNvImages(LONG* ext) { return Setup().RewriteNvImages(ext); }

LONG CPtrDevicePreparationParts::DeleteNvImages(LONG stationIndex, LONG key, LONG* ext)
{
    return Setup().DeleteNvImages(stationIndex, key, ext);
}

LONG CPtrDevicePreparationParts::ResendDownloadImages(LONG stationIndex, LONG* ext)
{
    return Setup().ResendDownloadImages(stationIndex, ext);
}

LONG CPtrDevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG value = -1, changed = 0;
    LONG r = ReadUserSetting(&value, ext);
    if (r == OPOS_SUCCESS) r = SetPaperIndex(value, &changed, ext);
    if (r == OPOS_SUCCESS) r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    return Setup().ReadPaperWidth(value, ext);
}

LONG CPtrDevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    return Setup().WritePaperWidth(current, changed, ext);
}

LONG CPtrDevicePreparationParts::VerifyDevice(LONG* ext)
{
    // The enable road shows no firmware notice.
    FirmwareAge age = FirmwareAge::Supported;
    return Setup().VerifyDevice(&age, ext);
}

LONG CPtrDevicePreparationParts::InitializeDevice(LONG* ext) { return Setup().SendSetupSequence(ext); }

LONG CPtrDevicePreparationParts::WaitDeviceReady(DWORD timeoutMs, LONG* ready, LONG* ext)
{
    return Setup().WaitForPrinterReady(timeoutMs, SetupRoad::Enable, ready, ext);
}

LONG CPtrDevicePreparationParts::ReadPrinterInfo(LONG* value, LONG* ext)
{
    return Setup().QueryPrinterInfo(value, ext);
}

LONG CPtrDevicePreparationParts::CheckCustomValue(LONG* flag, LONG* ext)
{
    return Setup().CheckCustomValue116(flag, &m_paperTypeFixed, Exclusive::Yes, ext);
}

LONG CPtrDevicePreparationParts::SetPaperType(LONG current, LONG* changed, LONG* ext)
{
    return Setup().WritePaperType(current, m_paperTypeFixed, SetupRoad::Enable, changed, ext);
}

LONG CPtrDevicePreparationParts::ProbeThaiMode(LONG* ext)
{
    return Setup().ReadCustomValue7(Exclusive::No, ext);
}

void CPtrDevicePreparationParts::CopyThaiFlag()
{
    if (m_property)
        m_property->SetPropertyNumber(pid::ThaiAllowed,
                                      m_property->GetPropertyNumber(pid::CustomValue7Present, -1, 1), -1,
                                      1);
}

bool CPtrDevicePreparationParts::IsThaiOptionSet()
{
    LONG v = -1;
    if (m_options) m_options->GetOption(setupoption::Thai1PassDevice, &v);
    return v != -1 && v != 0;
}

}   // namespace printerkit
