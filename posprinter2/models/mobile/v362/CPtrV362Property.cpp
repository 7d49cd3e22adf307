/*
 * Holds the family's property store and its command builder. The store lays the family's values
 * over those of the mobile base, and the builder reads properties when a command is built, so the
 * same call can give other bytes after a property changed. GetCommand is the builder's entry: it
 * takes the lock, handles the family's ids and leaves the rest to the common builder, with the
 * Make functions supplying the family's forms.
 */
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/CPtrV362StReceiptProperty.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/mobile/MobileCommands.h"
#include "printerkit/mobile/MobileLayout.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace stid = printerkit::stid;

namespace posprinter2 {

namespace {

namespace pid = printerkit::pid;
namespace kitmobile = printerkit::mobile;

constexpr LONG kReceipt = 0;
constexpr LONG kDevice = -1;
constexpr LONG kExtraStatus = 8;

constexpr char16_t kCharacterSets[] =
    u"120,121,126,130,131,150,151,152,153,154,155,437,720,737,775,850,851,852,853,855,857,858,860,861,862,"
    u"863,864,865,866,869,932,936,949,950,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";

}   // namespace

CPtrV362Property::CPtrV362Property(printerkit::CSoProperty* base)
    : CPtrMobileProperty(base, {v362::ModelId, false, true})
{}

CPtrV362Property::~CPtrV362Property() = default;

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrV362Property::MakeReceipt() const
{
    // Null when the allocation fails, as the nothrow form does not throw for it.
    return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) CPtrV362StReceiptProperty());
}

LONG CPtrV362Property::InitProperties(const std::u16string& deviceName)
{
    // Held over the base's part and the family's, so that another holder of this lock does not
    // meet a half-filled store.
    std::lock_guard guard(Lock());
    // The base goes first because the values below are laid over its own; if it fails, none of
    // them is set.
    if (!CPtrMobileProperty::InitProperties(deviceName)) return 0;
    // The control's InitializeDevice reads these bits to choose which status to await.
    SetPropertyNumber(pid::StatusRequests, v362::AutoStatusKinds, kDevice, 1);
    SetModelCharacterSetList(kCharacterSets);
    m_lists.normal = m_lists.normalExternal = kCharacterSets;
    // The two firmware capabilities belong to the common store; without one they are skipped and
    // the call still returns 1.
    if (printerkit::CSoProperty* common = Base()) {
        common->SetPropertyNumber(plat::opos::PIDX_CapCompareFirmwareVersion, 1);
        common->SetPropertyNumber(plat::opos::PIDX_CapUpdateFirmware, 1);
    }
    return 1;
}

// ---- the builder

CPtrV362Rcmd::CPtrV362Rcmd(printerkit::CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}

CPtrV362Rcmd::~CPtrV362Rcmd() = default;

CStringEx CPtrV362Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    // Other stations get an empty command, not an error: id 121 on station 0 gives the encoding
    // bytes, on station 2 nothing.
    if (station != kReceipt) return out;
    switch (id) {
    case 120: MakeFontPriority(out, p1, p2); return out;
    case 121: MakeCharacterEncoding(out, p1); return out;
    case 10001: MakePaperLayoutRequest(out, p1); return out;
    // The lock is still held during the common builder's work, and the Make functions below do not
    // take it themselves.
    default: return CPtrCommonRcmd::GetCommand(id, kReceipt, p1, p2, p3, p4, p5);
    }
}

void CPtrV362Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    // Only the font number is used from the arguments; the Thai setting (exactly 1) and the
    // character set come from the device's properties at this moment.
    kitmobile::TwoFontSelect(out, font, P(pid::OnePassThai, kDevice) == 1, P(pid::CharacterSet, kDevice));
}

void CPtrV362Rcmd::MakeMemorySwitch8Request(CStringEx& out, LONG)
{
    printerkit::compact::UserSettingRequestBySettings(out, P(stid::Paper, kReceipt));
}

void CPtrV362Rcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG) { MakeSwitchInfoRequest(out); }

void CPtrV362Rcmd::MakeRealtimeStatusRequest(CStringEx& out, LONG n, LONG p2)
{
    // Only status 8 has its own form, DLE EOT 8 3, in which p2 plays no part; other numbers keep
    // the common request.
    if (n != kExtraStatus) return CPtrCommonRcmd::MakeRealtimeStatusRequest(out, n, p2);
    out.assign({0x10, 0x04, 0x08, 0x03});
}

void CPtrV362Rcmd::MakePaperLayoutRequest(CStringEx& out, LONG kind) { kitmobile::MakePaperLayoutRequest(out, kind); }

void CPtrV362Rcmd::MakeFontPriority(CStringEx& out, LONG first, LONG second)
{
    kitmobile::FontPriority(out, first, second);
}

void CPtrV362Rcmd::MakeCharacterEncoding(CStringEx& out, LONG kind) { kitmobile::CharacterEncoding(out, kind); }

}   // namespace posprinter2
