/*
 * Carries out the steps that make an F17 printer ready again: battery and images, paper width,
 * verification, and initialisation with the remembered paper layout. The steps work on the part
 * objects held by the base class and return OPOS result codes. The layout is shared between
 * threads, so it is stored and fetched under m_layoutLock. The Mlt classes replace only the
 * verification, while the Mode42C and label classes inherit the steps unchanged.
 */
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"

#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/mobile/BatteryExchange.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr DWORD kSettleMs = 50;
constexpr PTR_DATA_INFO kLayoutAgainRecord{-2, -2, 1, 0x208, -1, 0, 0x320, 0};
constexpr LONG kCutFormPartial = 34, kInfoTypeCutter = 3;
constexpr LONG kInfoModelName = 9, kInfoFont = 13, kCapKanji = 11;
constexpr LONG kOptionDefaultCharacterSet = 1039;
constexpr LONG kStatisticsPeelerValue = 273;

}   // namespace

CPtrF17DevicePreparationParts::~CPtrF17DevicePreparationParts() = default;
CPtrF17MltDevicePreparationParts::~CPtrF17MltDevicePreparationParts() = default;
CPtrF17Mode42CDevicePreparationParts::~CPtrF17Mode42CDevicePreparationParts() = default;
CPtrF17Mode42CMltDevicePreparationParts::~CPtrF17Mode42CMltDevicePreparationParts() = default;
CPtrF17LabelDevicePreparationParts::~CPtrF17LabelDevicePreparationParts() = default;

void CPtrF17DevicePreparationParts::SetPaperLayout(const PaperLayoutRef& layout)
{
    std::lock_guard<std::mutex> lock(m_layoutLock);
    m_paperLayout = layout;
}

PaperLayoutRef CPtrF17DevicePreparationParts::PaperLayout() const
{
    // The reference is copied under the lock and the lock ends with the call, so a sender does not
    // hold up SetPaperLayout during output.
    std::lock_guard<std::mutex> lock(m_layoutLock);
    return m_paperLayout;
}

LONG CPtrF17DevicePreparationParts::RecoverImages(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    // The battery: the state takes the "7E" reply while its handling asks for it.
    LONG r = mobile::ExchangeBattery(*m_io, m_state, mobile::BatteryHandling::Applied, nullptr, ext);
    if (r != OPOS_SUCCESS) return r;
    // A failed stored-image check does not stop the preparation.
    LONG ignored = 0;
    // The extended code goes to a separate local, so a failure here does not show in the caller's
    // ext.
    SyncNvImages(&ignored);
    if ((r = ResendDownloadImages(0, ext)) != OPOS_SUCCESS) return r;
    if ((r = ResendDownloadImages(1, ext)) != OPOS_SUCCESS) return r;
    Setup().Pause(kSettleMs);
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrF17DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG value = -1, changed = 0;
    LONG r = ReadUserSetting(&value, ext);
    if (r != OPOS_SUCCESS) return r;
    // Uses the value ReadUserSetting has just delivered, so the two calls cannot change places.
    if ((r = SetPaperIndex(value, &changed, ext)) != OPOS_SUCCESS) return r;
    // A printer executing offline keeps its output on an error.
    if (m_state && m_state->IsOfflineExecution() == 1) Setup().SetProperty(pid::ClearBufferOnError, 0);
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrF17DevicePreparationParts::VerifyDevice(LONG* ext)
{
    // The common verification comes first; when it fails, the cutter properties keep their earlier
    // values.
    const LONG r = CPtrDevicePreparationParts::VerifyDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    ApplyAutoCutter();
    return OPOS_SUCCESS;
}

void CPtrF17DevicePreparationParts::ApplyAutoCutter()
{
    LONG cutter = 0;
    // A missing information part or a failed read counts as no cutter, so the capability is
    // switched off and does not keep a stale 1.
    if (!m_info || m_info->GetInfoNumber(kInfoTypeCutter, &cutter) != OPOS_SUCCESS) cutter = 0;
    DeviceSetup setup = Setup();
    setup.SetProperty(stid::CapRecPapercut, cutter != 0 ? 1 : 0, 0);
    // Written only with a cutter; otherwise the cut form keeps its value and just the capability
    // goes to 0.
    if (cutter != 0) setup.SetProperty(stid::Cutter, kCutFormPartial, 0);
}

LONG CPtrF17DevicePreparationParts::VerifyMultilingual(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    // With InfoKind 0 nothing is verified, and the font, character set and cutter settings stay
    // untouched.
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!m_info) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckPrinterIdentity(setup, *m_info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string text;
    // A failure here does not stop the steps below; it is kept in last and returned at the end.
    // When CapCharacterSet is 11, the font read replaces it, so the caller then gets the font's
    // result.
    last = m_info->GetInfoString(kInfoModelName, text);
    if (setup.Property(pid::CapCharacterSet) == kCapKanji) {
        std::string font;
        last = m_info->GetInfoString(kInfoFont, font);
        if (last == OPOS_SUCCESS && m_property) ApplyF17MultilingualFont(*m_property, font);
    }
    // The two branches exclude each other: the option's character set is looked at only when
    // ReapplyCharacterSet is 0, and -1 means there is none to apply.
    if (setup.Property(pid::ReapplyCharacterSet) != 0) {
        if (m_property) m_property->ApplyExtendedFontCharacterSet();
    } else if (const LONG set = setup.Option(kOptionDefaultCharacterSet); set != -1 && m_property) {
        // As the control's default: a set the printer does not list is refused.
        m_property->SetPropertyNumber(pid::CharacterSet, set, 0, 0);
    }
    // Runs whatever the two string reads returned.
    ApplyAutoCutter();
    return last;
}

// Goes straight to the multilingual steps; the family's VerifyDevice, and with it the common
// verification, is not called.
LONG CPtrF17MltDevicePreparationParts::VerifyDevice(LONG* ext) { return VerifyMultilingual(ext); }
LONG CPtrF17Mode42CMltDevicePreparationParts::VerifyDevice(LONG* ext) { return VerifyMultilingual(ext); }

LONG CPtrF17DevicePreparationParts::InitializeDevice(LONG* ext)
{
    // The common initialisation has to succeed before the layout is sent.
    LONG r = CPtrDevicePreparationParts::InitializeDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    // The local copy of the reference keeps the record alive until it is sent, even if
    // SetPaperLayout replaces the member meanwhile. An empty reference means no layout was
    // remembered, and nothing is sent.
    if (const PaperLayoutRef layout = PaperLayout(); layout && m_io) {
        CStringEx bytes;
        if (auto* builder = dynamic_cast<CPtrF17Rcmd*>(m_rcmd)) builder->MakePaperLayout(bytes, layout.get());
        if ((r = m_io->OutputCommand(bytes, kLayoutAgainRecord, ext)) != OPOS_SUCCESS) return r;
    }
    // With a peeler, both paper cut counters get the same attribute value; without one, their
    // attributes are left alone.
    if (Setup().Property(f17id::PeelerPresent) != 0 && m_statistics) {
        m_statistics->SetAttribute(statid::PaperCutCount, kStatisticsPeelerValue);
        m_statistics->SetAttribute(statid::FailedPaperCutCount, kStatisticsPeelerValue);
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinter
