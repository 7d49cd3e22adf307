#include "posprinter/models/wide/v13/V13SettingSteps.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/models/wide/v13/CPtrV13Property.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>
#include <vector>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kSettingReply = 6;
constexpr LONG kIdle = 2;
constexpr LONG kReceipt = 0;
constexpr LONG kOptionPaperType = 6, kOptionPaperWidth = 35;
constexpr DWORD kRestartWaitE = 30000, kRestartWait = 10000;
constexpr size_t kLayoutFieldDigits = 9;

const PTR_DATA_INFO kReadRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
const PTR_DATA_INFO kWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};

LONG query(DeviceSetup& setup, LONG id, LONG argument, CStringEx& reply, LONG* ext)
{
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(id, kReceipt, argument));
    return setup.Query(request, kReadRecord, kSettingReply, Exclusive::No, DeviceSetup::Buffer::Header, reply, ext);
}

// A setting that restarts the printer, awaited on the road's terms with the port held.
LONG write(V13Setup& s, SetupRoad road, LONG id, LONG value, LONG* changed, LONG* ext)
{
    CStringEx bytes = s.setup.Command(cmd::SelectPrinter);
    bytes.Append(s.setup.Command(id, kReceipt, value));
    if (s.io) s.io->PrepareReply(kExclusiveOn, 1);
    LONG r = s.setup.SendRestarting(bytes, kWriteRecord, ext);
    if (r == OPOS_SUCCESS)
        r = s.setup.WaitForPrinterReady(s.setup.IsGroup(u"Ptrs_E") ? kRestartWaitE : kRestartWait, road, nullptr,
                                        ext);
    if (s.io) s.io->PrepareReply(kExclusiveOff, 1);
    if (r == OPOS_SUCCESS && changed) *changed = 1;
    return r;
}

LONG digitAt(const CStringEx& reply, size_t i)
{
    return i < reply.size() && reply[i] >= '0' && reply[i] <= '9' ? reply[i] - '0' : -1;
}

}   // namespace

bool V13ParsePaperLayout(const CStringEx& reply, V13PaperLayout* layout)
{
    *layout = V13PaperLayout{};
    if (reply.empty() || !(reply[0] == '7' || (reply.size() > 1 && reply[1] == '9'))) return false;
    V13PaperLayout parsed;
    parsed.is80mm = reply.size() > 3 && reply[2] == '8' && reply[3] == '0' ? 1 : 0;
    size_t field = 0, characters = 0;
    for (size_t i = 5; i + 1 < reply.size() && field < 8; ++i) {
        const BYTE c = reply[i];
        if (c == 0x1F) {
            ++field;
            characters = 0;
            continue;
        }
        if (++characters > kLayoutFieldDigits) {
            plat::tracef("paper layout reply with a field of more than %zu characters: not used", kLayoutFieldDigits);
            return false;
        }
        parsed.fields[field] = parsed.fields[field] * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    *layout = parsed;
    return true;
}

LONG V13PaperWidthFromReply(const CStringEx& reply)
{
    const LONG tens = digitAt(reply, 6), ones = digitAt(reply, 7);
    if (reply.size() < 8) return 0;
    return (tens < 0 ? 0 : tens) * 10 + (ones < 0 ? 0 : ones);
}

LONG V13PaperTypeFromReply(const CStringEx& reply)
{
    return reply.size() > 8 && reply[6] == '2' && reply[7] == '5' && reply[8] == '7' ? 1 : 0;
}

LONG V13MemorySwitch8FromReply(const CStringEx& reply) { return reply.size() > 5 && reply[5] == '1' ? 1 : 0; }

bool V13WidthModeFromReply(LONG millimetres, const CStringEx& reply, LONG* mode)
{
    if (reply.size() <= 10) return false;
    const bool c5 = reply[5] == '1', c6 = reply[6] == '1', c8 = reply[8] == '1';
    switch (millimetres) {
    case 40: *mode = c8 ? 3 : 4; break;
    case 58: *mode = c8 ? 5 : 2; break;
    case 80: *mode = c6 ? (c5 ? 1 : 0) : 6; break;
    default: *mode = 6; break;   // no width: the table's "absent"
    }
    return true;
}

LONG V13TypeInfoFromReply(const CStringEx& reply)
{
    return reply.size() > 5 && reply[1] == 0x21 && (reply[4] & 0x01) ? 1 : 0;
}

LONG V13LinerFreeOpenWidthMode(LONG paperIndex, LONG columnMode)
{
    const LONG p = paperIndex == -1 ? 0 : paperIndex;
    const int column = p == 0 ? 0 : (p == 1 ? 1 : 2);
    static const LONG kModes[][3] = {
        {6, 6, 6},   // -1: absent
        {6, 5, 3},   // 1
        {6, 2, 4},   // 2
        {1, 5, 4},   // 3
        {0, 5, 4},   // 4
        {6, 5, 4},   // any other
    };
    int row = 5;
    if (columnMode == -1) row = 0;
    else if (columnMode >= 1 && columnMode <= 4) row = static_cast<int>(columnMode);
    return kModes[row][column];
}

void V13ApplyPaperLayout(CPtrBaseProperty* property, LONG kind)
{
    if (!property) return;
    const LONG paperKind = property->GetPropertyNumber(stid::PaperMode, kReceipt, 1);
    if (kind == 48) {
        property->SetPropertyNumber(stid::CapRecMarkFeed, 0, kReceipt, 1);
        property->SetPropertyNumber(stid::PaperMode, paperKind & ~0x1, kReceipt, 1);
        property->SetPropertyNumber(v13id::PaperLayoutKind, 0, kReceipt, 1);
    } else if (kind == 49 || kind == 64 || kind == 65) {
        property->SetPropertyNumber(stid::CapRecMarkFeed, 15, kReceipt, 1);
        property->SetPropertyNumber(stid::PaperMode, paperKind | 0x1, kReceipt, 1);
        property->SetPropertyNumber(v13id::PaperLayoutKind, 2, kReceipt, 1);
    }
}

LONG V13ReadPaperWidthSetting(V13Setup& s, bool linerFree, LONG* value, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    *value = 0;
    if (!(setup.Property(stid::Paper, kReceipt) & (linerFree ? 0x1 : 0x4))) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = query(setup, cmd::UserSettingRequest, -1, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *value = V13PaperWidthFromReply(reply);
    return OPOS_SUCCESS;
}

LONG V13WritePaperWidthSetting(V13Setup& s, SetupRoad road, LONG current, LONG* changed, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (changed) *changed = 0;
    if (!(setup.Property(stid::Paper, kReceipt) & 0x4)) return OPOS_SUCCESS;
    LONG target = setup.Option(kOptionPaperWidth);
    if (target == -1) target = setup.Property(v13id::PaperWidthDefaultMm, kReceipt);
    if (target == current) return OPOS_SUCCESS;
    return write(s, road, cmd::MemorySwitchSet, target, changed, ext);
}

LONG V13ReadPaperTypeSetting(V13Setup& s, LONG* value, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    *value = -1;
    if (!(setup.Property(stid::Paper, kReceipt) & 0x200)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = query(setup, cmd::CustomValueRequest, -1, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *value = V13PaperTypeFromReply(reply);
    return OPOS_SUCCESS;
}

LONG V13WriteTwoColorPaperSetting(V13Setup& s, SetupRoad road, LONG current, LONG* changed, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (changed) *changed = 0;
    if (!(setup.Property(stid::Paper, kReceipt) & 0x200)) return OPOS_SUCCESS;
    const LONG option = setup.Option(kOptionPaperType);
    LONG wanted = current;
    if (option == -1 || option == 0 || option == 1) {
        wanted = option == 1 ? 1 : 0;
        if (wanted == current) return OPOS_SUCCESS;
    }
    return write(s, road, cmd::CustomValueSet, wanted, changed, ext);
}

LONG V13ReadPaperLayout(V13Setup& s, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (setup.Property(PIDX_State) != kIdle) return OPOS_E_BUSY;
    CStringEx reply;
    const LONG r = query(setup, CPtrV13FamilyRcmd::kPaperLayoutRequest, 1, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    V13PaperLayout layout;
    V13ParsePaperLayout(reply, &layout);
    V13ApplyPaperLayout(s.property, layout.fields[0]);
    setup.SetProperty(v13id::LineWidthDots, layout.fields[7], kReceipt);
    return OPOS_SUCCESS;
}

LONG V13ReadMemorySwitch8(V13Setup& s, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (setup.Property(stid::CapBarCode, kReceipt) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = query(setup, CPtrV13FamilyRcmd::kMemorySwitch8Request, -1, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    setup.SetProperty(v13id::FeatureFlag, V13MemorySwitch8FromReply(reply));
    return OPOS_SUCCESS;
}

void V13CheckFeatureVersion(CPtrBaseProperty* property, LONG version)
{
    auto* store = dynamic_cast<CPtrV13FamilyProperty*>(property);
    if (store && !store->IsVersionSupported(1, version))
        store->SetPropertyNumber(v13id::FeatureFlag, 0, -1, 1);
}

LONG V13ReadPaperWidthMode(V13Setup& s, LONG millimetres, LONG* mode, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    CStringEx reply;
    const LONG r = query(setup, CPtrV13LinerFreeRcmd::kMemorySwitch6Request, -1, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    if (!V13WidthModeFromReply(millimetres, reply, mode)) return OPOS_E_ILLEGAL;
    return OPOS_SUCCESS;
}

LONG V13VerifyDevice(V13Setup& s, bool linerFree, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!s.info) return OPOS_E_ILLEGAL;
    CPtrBaseInfo& info = *s.info;
    LONG r = info.ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG status = 0;
    if (info.GetInfoNumber(8, &status) == OPOS_SUCCESS && status != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string text;
    if (setup.Property(pid::InfoKind) == 2 && info.GetInfoString(10, text) == OPOS_SUCCESS && text != "TALVO") {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG model = 0;
    if (info.GetInfoNumber(1, &model) == OPOS_SUCCESS) {
        if (model == CPtrV13FamilyProperty::kPeelerModelId)
            setup.SetProperty(v13id::PeelerModel, 1);
        else if (model != setup.Property(pid::ModelId)) {
            *ext = OPOS_EX_WRONG_PRINTER;
            return OPOS_E_ILLEGAL;
        }
    }
    // Without a firmware version the feature flag stays as memory switch 8 gave it.
    LONG version = 0;
    if (info.GetInfoNumber(7, &version) == OPOS_SUCCESS) V13CheckFeatureVersion(s.property, version);
    if (setup.Property(pid::CapCharacterSet) == 11 && info.GetInfoString(13, text) == OPOS_SUCCESS) {
        const FontChoice font = ChooseFontCodePage(FontNames::MultiByte, text);
        if (linerFree && font.gb18030 >= 0) setup.SetProperty(pid::Gb18030, font.gb18030);
        setup.SetProperty(pid::SingleByteMultilingual, 0);
        if (s.property) s.property->ReplaceMultiByteCodePage(font.codePage);
    }
    if (linerFree || !s.property) return OPOS_SUCCESS;
    if (setup.Property(pid::ReapplyCharacterSet) != 0) {
        s.property->ApplyExtendedFontCharacterSet();
    } else if (const LONG set = setup.Option(1039); set != -1) {
        s.property->SetPropertyNumber(PIDXPtr_CharacterSet, set, -1, 0);
    }
    return OPOS_SUCCESS;
}

LONG V13SendInitialSettings(V13Setup& s, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::Justification, kReceipt, -1));
    b.Append(setup.Command(cmd::LeftMargin, kReceipt, 0));
    const LONG clear = setup.Property(pid::ClearBufferOnError) == 1 && setup.Option(setupoption::SendSync) != 1;
    b.Append(setup.Command(cmd::ClearOnErrorJ, kReceipt, 0, clear ? 1 : 0));
    b.Append(setup.Command(cmd::ClearOnErrorJ, kReceipt, 1, clear ? 1 : 0));
    b.Append(setup.Command(cmd::ClearOnErrorH, kReceipt, 2));
    if (setup.Option(setupoption::Panel) == 1) b.Append(setup.Command(cmd::PanelButtons, kReceipt, 0));
    if (setup.Property(pid::CapSlpPresent) != 0) {
        if (setup.Property(stid::FunctionFlags, 1) & 0x10000)
            b.Append(setup.Command(cmd::SlipReverseRemoval, kReceipt,
                                   setup.Option(setupoption::ReverseRemove) == 1 ? 1 : 0));
        const LONG length = setup.Option(setupoption::RemoveLen);
        if (setup.Property(stid::Else, 1) > 0 && length <= 255)
            b.Append(setup.Command(cmd::SlipRemovalLength, kReceipt, length));
    }
    {
        posshared::COposRegistry reg;
        std::vector<BYTE> custom;
        if (!s.deviceKey.empty() &&
            reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, s.deviceKey).c_str(), 0) == posshared::kRegOk &&
            reg.QueryBinary("InitDeviceCustom", custom) == posshared::kRegOk)
            b.insert(b.end(), custom.begin(), custom.end());
    }
    const PTR_DATA_INFO setupRecord{-2, -2, 1, 0x208, -1, 0, 0x320, 0};
    const LONG r = setup.Send(b, setupRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    if (!s.statistics || s.statistics->InitStatistics() != 0) {
        setup.SetProperty(pid::CapStatisticsReporting, 0);
        setup.SetProperty(pid::CapUpdateStatistics, 0);
    } else if (setup.Property(v13id::PeelerModel) != 0) {
        s.statistics->SetAttribute(statid::PaperCutCount, 273);
        s.statistics->SetAttribute(statid::FailedPaperCutCount, 273);
    }
    return OPOS_SUCCESS;
}

LONG V13CheckPrinterSettings(V13Setup& s, SetupRoad road, bool linerFree, LONG* changed, LONG* ext)
{
    DeviceSetup& setup = s.setup;
    *ext = 0;
    if (changed) *changed = 0;
    LONG r = OPOS_SUCCESS;
    if (linerFree) {
        LONG width = 0, mode = 6;
        if ((r = V13ReadPaperWidthSetting(s, true, &width, ext)) != OPOS_SUCCESS) return r;
        if ((r = V13ReadPaperWidthMode(s, width, &mode, ext)) != OPOS_SUCCESS) return r;
        // The liner-free width adjustment is 0: nothing goes to 0x4003B.
        setup.SetProperty(v13id::ColumnMode, mode, kReceipt);
        setup.SetProperty(stid::LineWidthMax, width == 40 ? 2 : (width == 58 ? 1 : 0), kReceipt);
        return V13ReadMemorySwitch8(s, ext);
    }
    LONG width = 0, widthWritten = 0, type = -1, typeWritten = 0;
    if ((r = V13ReadPaperWidthSetting(s, false, &width, ext)) != OPOS_SUCCESS) return r;
    if ((r = V13WritePaperWidthSetting(s, road, width, &widthWritten, ext)) != OPOS_SUCCESS) return r;
    if ((r = V13ReadPaperTypeSetting(s, &type, ext)) != OPOS_SUCCESS) return r;
    if ((r = V13WriteTwoColorPaperSetting(s, road, type, &typeWritten, ext)) != OPOS_SUCCESS) return r;
    if ((r = V13ReadPaperLayout(s, ext)) != OPOS_SUCCESS) return r;
    if ((r = V13ReadMemorySwitch8(s, ext)) != OPOS_SUCCESS) return r;
    if (changed) *changed = widthWritten || typeWritten ? 1 : 0;
    return OPOS_SUCCESS;
}

}   // namespace posprinter
