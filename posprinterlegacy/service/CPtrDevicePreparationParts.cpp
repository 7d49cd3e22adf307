#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"

#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrMisc.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;
namespace stid = printerkit::stid;
namespace setupoption = printerkit::setupoption;

namespace {

constexpr LONG kNvImagesWritten = printerkit::kServiceASetupImageIds.nvImagesWritten;
constexpr LONG kItemSlipAtTop = 21, kPowerCondition = 5;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
constexpr LONG kInfoModel = 1, kInfoUnsupported = 8;
constexpr DWORD kImagesSettleMs = 50;
// The automatic status request of a printer that has sent none yet.
constexpr printerkit::PTR_DATA_INFO kStatusRecord{-1, -2, 1, 520, -1, 0, 80, 0};

bool hasBits(LONG value, LONG bits) { return (value & bits) == bits; }

}   // namespace

CPtrDevicePreparationParts::CPtrDevicePreparationParts() : CDevicePreparationParts(kCategoryPrinter) {}

CPtrDevicePreparationParts::~CPtrDevicePreparationParts()
{
    SetParts(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CPtrDevicePreparationParts::SetParts(printerkit::CPtrBaseState* state, printerkit::CPtrStatistics* statistics,
                                          printerkit::CPtrBaseProperty* property, printerkit::CPtrOptions* options,
                                          printerkit::CPtrCommonRcmd* rcmd, CPtrCommonInfo* info,
                                          CPtrPreparedImages* images, printerkit::CPtrIO* io,
                                          printerkit::CPtrAsync* async)
{
    m_info = info;
    m_state = state;
    m_statistics = statistics;
    m_property = property;
    m_options = options;
    m_rcmd = rcmd;
    m_images = images;
    m_io = io;
    m_async = async;
}

void CPtrDevicePreparationParts::SetWaitParameters(LONG low, LONG high, LONG dropInput, DWORD ownerThread)
{
    m_pumpLow = low;
    m_pumpHigh = high;
    m_dropInput = dropInput;
    m_ownerThread = ownerThread;
}

void CPtrDevicePreparationParts::SetDeviceKey(const std::u16string& name) { m_deviceKey = name; }

printerkit::DeviceSetupParts CPtrDevicePreparationParts::SetupParts() const
{
    printerkit::DeviceSetupParts p =
        printerkit::CommonSetupParts(m_property, m_options, m_rcmd, m_io, m_state, m_statistics);
    p.deviceKey = m_deviceKey;
    p.groupId = CPtrSetupSteps::GroupId(m_deviceKey);
    p.pumpLow = m_pumpLow;
    p.pumpHigh = m_pumpHigh;
    p.dropInput = m_dropInput;
    p.ownerThread = m_ownerThread;
    p.imageIds = {cmd::SelectPrinter, cmd::NvGraphicsKeyListRequest, cmd::DeleteNvGraphics, kNvImagesWritten};
    return p;
}

LONG CPtrDevicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    // On this road nobody asked the printer for its automatic status yet: a printer that has sent
    // none is asked for it, as the claim's initialisation asks.
    if (WaitForSingleObject(m_state->GetActiveHandle(), 0) != WAIT_OBJECT_0) {
        CPtrSetupSteps steps(SetupParts());
        CStringEx b = steps.Setup().Command(cmd::SelectPrinter);
        b.Append(steps.Setup().Command(cmd::AsbEnable, 0, -1));
        if (steps.Setup().Send(b, kStatusRecord, ext) != OPOS_SUCCESS) return 0;
    }
    if (WaitForSingleObject(m_state->GetActiveHandle(), kActiveWaitMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return 0;
    }
    LONG model = -1;
    if (PrepareImages(ext) != OPOS_SUCCESS || UpdatePaperWidth(ext) != OPOS_SUCCESS ||
        VerifyDevice(&model, ext) != OPOS_SUCCESS || SetupDevice(ext) != OPOS_SUCCESS)
        return 0;
    if (m_property) m_property->SetPropertyNumber(stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    m_state->SetState(kPowerCondition, 0);
    return 1;
}

LONG CPtrDevicePreparationParts::Release(LONG* ext)
{
    *ext = 0;
    if (m_statistics) m_statistics->ExitStatistics();
    return 1;
}

LONG CPtrDevicePreparationParts::Recover(LONG* ext)
{
    *ext = 0;
    if (PrepareImages(ext) != OPOS_SUCCESS || SetupDevice(ext) != OPOS_SUCCESS) return 0;
    if (m_property && (!m_state || m_state->IsState(kItemSlipAtTop, printerkit::kIndexSlip) != 1))
        m_property->SetPropertyNumber(stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    if (m_state) m_state->SetState(kPowerCondition, 0);
    if (m_io) {
        if (m_io->GetSetting()) m_io->GetSetting()->InvalidateAll();
        m_io->SetDummySize(0);
    }
    return 1;
}

LONG CPtrDevicePreparationParts::GetRecoveringDummyDataSize() { return m_io ? m_io->GetDummySize() : 0; }

LONG CPtrDevicePreparationParts::PrepareImages(LONG* ext)
{
    *ext = 0;
    if (const LONG r = SyncNvImages(ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexReceipt, ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexSlip, ext); r != OPOS_SUCCESS) return r;
    CPtrSetupSteps(SetupParts()).Setup().Pause(kImagesSettleMs);
    return OPOS_SUCCESS;
}

// The printer's NV images against the bookkeeping's list: a printer holding the first n of the m
// listed images gets the missing ones; any other difference rewrites them all.
LONG CPtrDevicePreparationParts::SyncNvImages(LONG* ext)
{
    CPtrSetupSteps steps(SetupParts());
    printerkit::DeviceSetup& s = steps.Setup();
    NvSyncRoad road;
    road.readKeys = [&](CStringEx& keys, LONG* e) { return ReadNvKeyList(printerkit::kIndexReceipt, keys, e); };
    road.rewriteAll = [&](LONG* e) { return RewriteNvImages(e); };
    road.addOne = [&](const CStringEx& bytes, LONG* e) {
        if (m_async) m_async->Hold(TRUE);
        const LONG r = s.Send(bytes, CPtrSetupSteps::kImageRecord, e);
        if (m_async) m_async->Hold(FALSE);
        if (r == OPOS_SUCCESS && m_statistics) m_statistics->SetValue(kNvImagesWritten, 1);
        return r;
    };
    return SyncNvImageList(s, m_images, road, ext);
}

LONG CPtrDevicePreparationParts::ReadNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    return CPtrSetupSteps(SetupParts()).Setup().QueryNvKeyList(stationIndex, keys, ext);
}

LONG CPtrDevicePreparationParts::RewriteNvImages(LONG* ext)
{
    *ext = 0;
    CPtrSetupSteps steps(SetupParts());
    printerkit::DeviceSetup& s = steps.Setup();
    LONG station = -1;
    for (LONG i = 0; i <= 2 && station < 0; ++i)
        if (hasBits(s.Property(stid::Bitmap, i), 0x30)) station = i;
    if (station < 0) return OPOS_SUCCESS;
    if (const LONG r = DeleteNvImages(station, -1, ext); r != OPOS_SUCCESS) return r;
    for (LONG i = 0, m = m_images ? m_images->NvImageCount() : 0; i < m; ++i) {
        CStringEx definition;
        if (m_images->NvImageBytes(i, definition) != OPOS_SUCCESS) continue;
        CStringEx b = s.Command(cmd::SelectPrinter);
        b.Append(definition);
        if (const LONG r = s.Send(b, CPtrSetupSteps::kImageRecord, ext); r != OPOS_SUCCESS) return r;
        if (m_statistics) m_statistics->SetValue(kNvImagesWritten, 1);
    }
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::DeleteNvImages(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    if (key != -1 && (key < 0 || key > kLastNvKey)) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (!m_io) return OPOS_E_ILLEGAL;
    CPtrSetupSteps steps(SetupParts());
    CStringEx b = steps.Setup().Command(cmd::SelectPrinter);
    b.Append(steps.Setup().Command(cmd::DeleteNvGraphics, stationIndex, key));
    m_io->PrepareReply(kExclusiveOn, 1);
    const LONG r = m_io->OutputCommand(b, CPtrSetupSteps::kQueryRecord, ext);
    m_io->PrepareReply(kExclusiveOff, 1);
    if (r != OPOS_SUCCESS) return r;
    if (m_statistics) m_statistics->SetValue(kNvImagesWritten, 1);
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::UpdatePaperWidth(LONG* ext)
{
    *ext = 0;
    LONG answer = -1;
    if (const LONG r = QueryPaperWidth(&answer, ext); r != OPOS_SUCCESS) return r;
    return ApplyPaperIndex(answer, ext);
}

LONG CPtrDevicePreparationParts::QueryPaperWidth(LONG* answer, LONG* ext)
{
    return CPtrSetupSteps(SetupParts()).QueryPaperWidth(answer, ext);
}

LONG CPtrDevicePreparationParts::ApplyPaperIndex(LONG current, LONG* ext)
{
    LONG changed = 0;
    const LONG r = CPtrSetupSteps(SetupParts()).ApplyPaperIndex(current, &changed, ext);
    if (r == OPOS_SUCCESS) *ext = changed;
    return r;
}

LONG CPtrDevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (!m_property || m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = m_info->ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    LONG value = 0;
    if ((m_info->GetInfoNumber(kInfoUnsupported, &value) == OPOS_SUCCESS && value != 0) ||
        (m_info->GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS &&
         value != m_property->GetPropertyNumber(pid::ModelId, -1, 1))) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::DownloadRegisteredBitmaps(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_images) return OPOS_SUCCESS;
    CPtrSetupSteps steps(SetupParts());
    for (LONG number = 1; number <= 20; ++number) {
        if (!(m_images->BitmapKind(stationIndex, number) & 0x8)) continue;
        CStringEx bytes;
        if (m_images->BitmapDownloadBytes(stationIndex, number, bytes) != OPOS_SUCCESS) continue;
        if (const LONG r = steps.Setup().Send(bytes, CPtrSetupSteps::kImageRecord, ext); r != OPOS_SUCCESS)
            return r;
    }
    return OPOS_SUCCESS;
}

LONG CPtrDevicePreparationParts::SetupDevice(LONG* ext) { return CPtrSetupSteps(SetupParts()).SendSetup(ext); }

}   // namespace posprinterlegacy
