/*
 * Brings a G9444 or G9555 from open to ready: a factory builds the model's own parts, the printer
 * gets its set-up in one batch, and settings are read back from it into the property store. The
 * set-up and the two setting reads are free functions over DeviceSetupParts, which the control's
 * methods call with SetupParts() and their own flags. The ext out-parameter carries the detail of
 * a failure or, on some successes, a 1 for the caller.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Ctl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Async.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444DevicePreparationParts.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444IO.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Info.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Property.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rcmd.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rotate.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Text.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"

#include <new>
#include <vector>

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr PTR_DATA_INFO kSetupRecord{-2, -2, 1, 0x208, -1, 0, 800, 0};
constexpr PTR_DATA_INFO kSettingRecord{-1, -2, 1, 0x208, -1, 0, 848, 0};
constexpr LONG kReplyCustom = 6;
constexpr LONG kOptionRecFontSizeType = 29, kOptionSlpFontSizeType = 30;

CPtrG9444Property* inkjetStore(CPtrBaseProperty* property) { return dynamic_cast<CPtrG9444Property*>(property); }

bool empty(CPtrBaseProperty** p) { return !p || !*p; }

// The family's part factory: the model's property store, the inkjet builder, text part, rotation
// part of the turned station, information part, asynchronous parts with their recovering flag and
// device-preparation parts.
class CPtrG9444InstanceFactory : public CPtrCommonInstanceFactory {
public:
    // A null from a create method can mean a missing collaborator or, through nothrow, no memory.
    // The flag is fixed here and picks between the two models' property, rotation and preparation
    // classes.
    explicit CPtrG9444InstanceFactory(bool g9555) : m_g9555(g9555) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        if (m_g9555) return new (std::nothrow) CPtrG9555Property(base);
        return new (std::nothrow) CPtrG9444Property(base);
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return empty(property) ? nullptr : new (std::nothrow) CPtrG9444Rcmd(property);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override
    {
        if (empty(property) || !events || !control) return nullptr;
        return devcore::MakeG9kState(property, events, control);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                     COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        if (empty(property) || !state || !*state || !rcmd || !*rcmd || !options || !events || !store || !*store)
            return nullptr;
        return new (std::nothrow) CPtrG9444IO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (empty(property) || !rcmd || !*rcmd || !io) return nullptr;
        return new (std::nothrow) CPtrG9444Info(property, rcmd, io);
    }
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override
    {
        if (empty(property) || !rcmd || !*rcmd || !bitmaps || !options || !*options) return nullptr;
        return new (std::nothrow) CPtrG9444Text(property, rcmd, bitmaps, options);
    }
    // The turned station: the slip on G9444, the receipt on G9555.
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        // Station 0 on a G9555 and station 1 on a G9444 get the inkjet rotation part; other
        // stations fall back to the common factory.
        if (station != (m_g9555 ? 0 : 1)) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
        if (empty(property) || !rcmd || !*rcmd || !text || !*text) return nullptr;
        return new (std::nothrow) CPtrG9444Rotate(station, property, rcmd, text);
    }
    CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** property, CPtrIO** io, COposEvent* events,
                                             CPtrOptions* options, CPtrBaseState** state,
                                             IEJPtrShareAccessPtr** share) override
    {
        if (empty(property) || !io || !*io || !events || !options || !state || !*state || !share || !*share)
            return nullptr;
        return new (std::nothrow) CPtrG9444AsyncProcessID(property, io, events, options, state, share);
    }
    CPtrAsync* CreateAsync(CPtrBaseProperty** property, CPtrIO** io, COposEvent* events,
                           IEJPtrShareAccessPtr** share, CPtrBaseState** state) override
    {
        if (empty(property) || !io || !*io || !events || !share || !*share || !state || !*state) return nullptr;
        return new (std::nothrow) CPtrG9444Async(property, io, events, share, state);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if (m_g9555) return new (std::nothrow) CPtrG9555DevicePreparationParts;
        return new (std::nothrow) CPtrG9444DevicePreparationParts;
    }

private:
    bool m_g9555;
};

}   // namespace

// Collects the whole set-up in one buffer and sends it with a single OutputCommand, so the order
// of the appends is the order of the bytes sent. Statistics and state are touched after a
// successful send, and claimRoad false leaves the state alone.
LONG SendG9444SetupSequence(const printerkit::DeviceSetupParts& parts, bool claimRoad, LONG* ext)
{
    *ext = 0;
    if (!parts.io) return OPOS_E_ILLEGAL;
    DeviceSetup setup(parts);
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::Justification, 0, -1));   // -1: left
    b.Append(setup.Command(cmd::LeftMargin, 0, 0));
    // Clearing is 1 only when the property is 1 and the SendSync option is not: property 1 with
    // option 1 gives 0. The three commands below carry the same value.
    const LONG clear =
        setup.Property(pid::ClearBufferOnError) == 1 && setup.Option(setupoption::SendSync) != 1 ? 1 : 0;
    b.Append(setup.Command(cmd::ClearOnErrorJ, 0, 0, clear));
    b.Append(setup.Command(cmd::ClearOnErrorJ, 0, 1, clear));
    b.Append(setup.Command(cmd::ClearOnErrorH, 0, clear));
    b.Append(setup.Command(cmd::GsParenHAt, 0, 1));
    if (setup.Option(setupoption::Panel) == 1) b.Append(setup.Command(cmd::PanelButtons, 0, 0));
    if (setup.Property(pid::CapSlpPresent, 1) != 0) {
        if (setup.Property(stid::FunctionFlags, 1) & 0x10000)
            b.Append(setup.Command(cmd::SlipReverseRemoval, 0,
                                   setup.Option(setupoption::ReverseRemove) == 1 ? 1 : 0));
        const LONG length = setup.Option(setupoption::RemoveLen);
        // A length above 255 leaves the command out instead of being cut, so 255 is sent and 256
        // is not.
        if (setup.Property(stid::Else, 1) > 0 && length <= 255)
            b.Append(setup.Command(cmd::SlipRemovalLength, 0, length));
    }
    {
        // Bytes from the registry go after the built-in commands, so they are sent last. An empty
        // device key, a key that does not open or an absent value ends the chain, and the set-up
        // goes out without them.
        posshared::COposRegistry reg;
        std::vector<BYTE> custom;
        if (!parts.deviceKey.empty() &&
            reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, parts.deviceKey).c_str(), 0) == posshared::kRegOk &&
            reg.QueryBinary("InitDeviceCustom", custom) == posshared::kRegOk)
            b.insert(b.end(), custom.begin(), custom.end());
    }
    const LONG r = parts.io->OutputCommand(b, kSetupRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    // A statistics part that is absent or fails to start does not fail the set-up; it switches
    // both statistics capabilities off.
    if (!parts.statistics || parts.statistics->InitStatistics() != 0) {
        setup.SetProperty(pid::CapStatisticsReporting, 0);
        setup.SetProperty(pid::CapUpdateStatistics, 0);
    }
    if (claimRoad && parts.state) {
        parts.state->SetState(5, 0);
        parts.state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

// Reads one answer for both stations: byte 3 is for station 0, byte 4 for station 1, and '1'
// selects type 1. With '1' and '0' in them, station 0 gets 1; station 1 gets 0 when bothWays is
// set and keeps its type when it is not.
LONG ReadG9444FontSizeSetting(const printerkit::DeviceSetupParts& parts, bool bothWays, LONG* ext)
{
    *ext = 0;
    DeviceSetup setup(parts);
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(CPtrG9444Rcmd::kMemorySwitch8Request));
    CStringEx reply;
    const LONG r = setup.Query(request, kSettingRecord, kReplyCustom, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    CPtrG9444Property* store = inkjetStore(parts.property);
    if (reply.size() <= 9 || !store) return OPOS_E_ILLEGAL;
    for (LONG station : {0, 1}) {
        const bool one = reply[static_cast<size_t>(3 + station)] == '1';
        if (!one && !bothWays) continue;
        if (store->SelectFontSizeType(station, one ? 1 : 0) == 0) return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// Leaves value at -1 and sends nothing when bit 0x1 of the receipt's paper property is clear,
// which still counts as success.
LONG ReadG9444PaperWidth(const printerkit::DeviceSetupParts& parts, LONG* value, LONG* ext)
{
    *value = -1;
    *ext = 0;
    DeviceSetup setup(parts);
    if ((setup.Property(stid::Paper, 0) & 0x1) == 0) return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::UserSettingRequest));
    CStringEx reply;
    const LONG r = setup.Query(request, kSettingRecord, kReplyCustom, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The value is byte 4; a shorter answer holds none.
    if (reply.size() < 5) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // The answer is a character, not a number: '4' gives 2, and one without its own case, such as
    // '3', gives 1.
    switch (reply[4]) {
    case '2': *value = 3; break;
    case '4': *value = 2; break;
    case '5': *value = 0; break;
    default: *value = 1; break;
    }
    setup.SetProperty(stid::LineWidthMax, *value, 0);
    return OPOS_SUCCESS;
}

// ---- G9444

CPtrG9444Ctl::~CPtrG9444Ctl() = default;

CPtrBaseInstanceFactory* CPtrG9444Ctl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrG9444InstanceFactory(IsG9555());
}

// Runs the common step first, then drops clear-on-error for a named group other than Ptrs_S. With
// Ptrs_E the property goes from 1 to 0, from which the set-up sequence works out 0; with an empty
// group it keeps its value.
void CPtrG9444Ctl::OnInitClassDone()
{
    CPtrCommonCtl::OnInitClassDone();
    if (!GroupId().empty() && GroupId() != u"Ptrs_S" && Property(pid::ClearBufferOnError) == 1)
        SetProperty(pid::ClearBufferOnError, 0);
}

LONG CPtrG9444Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG ok = 0;
    LONG r = CheckMemorySwitch(&ok, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG restarted = 0;
    if (ok == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        // Saved here because the font and width reads below set ext back to 0; the two are joined
        // at the end.
        restarted = *ext;
    }
    if ((r = ReadFontSizeSetting(ext)) != OPOS_SUCCESS) return r;
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    *ext = *ext != 0 || restarted != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

// Passing true lets the printer's answer also set a station to type 0, so it can replace a 1
// chosen by OnOpenHook.
LONG CPtrG9444Ctl::ReadFontSizeSetting(LONG* ext) { return ReadG9444FontSizeSetting(SetupParts(), true, ext); }

LONG CPtrG9444Ctl::ReadPaperWidth(LONG* width, LONG* ext) { return ReadG9444PaperWidth(SetupParts(), width, ext); }

LONG CPtrG9444Ctl::SetupDevice(LONG* ext) { return SendG9444SetupSequence(SetupParts(), true, ext); }

void CPtrG9444Ctl::OnOpenHook()
{
    CPtrG9444Property* store = inkjetStore(m_property);
    if (!store) return;
    const LONG options[] = {kOptionRecFontSizeType, kOptionSlpFontSizeType};
    // The station number is also the index into options: 0 reads option 29, 1 reads option 30. A
    // failed read ends as type 0, like a value other than 1.
    for (LONG station : {0, 1}) {
        if (Property(stid::FontSizeSelectable, station) != 1) continue;
        LONG type = -1;
        if (!m_options || m_options->GetOption(options[station], &type) != 0) type = -1;
        store->SelectFontSizeType(station, type == 1 ? 1 : 0);
    }
}

void CPtrG9444Ctl::ReleaseSlip() {}

// Waits in two stages measured from one start. With 10000 ms, up to 5000 go to seeing state item
// 4, 7 or 8, and what is left to seeing the ready item without item 9. Missing the first stage's
// items is no failure by itself. A timeout of 0 skips both loops and fails at once.
LONG CPtrG9444Ctl::WaitForPrinterReady(DWORD timeoutMs, LONG* ext)
{
    *ext = 0;
    LONG ready = 5;
    DWORD settle = 0;
    // The GroupID as the device key holds it (none read: the defaults).
    const std::u16string group = SetupParts().groupId;
    // An empty group or Ptrs_E keeps item 5 and no pause. Ptrs_P with power reporting at 0 keeps
    // item 5 and adds the pause; the other cases wait for item 6 if the memory switch property is
    // not 0.
    if (!group.empty() && group != u"Ptrs_E") {
        if (group == u"Ptrs_P" && Property(pid::CapPowerReporting) == 0)
            settle = kPowerSettleMs;
        else if (Property(pid::MemorySwitch) != 0)
            ready = 6;
    }
    const auto is = [this](LONG item) { return m_state && m_state->IsState(item, 0) == 1; };
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps round to 0.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs / 2 && !(is(4) || is(7) || is(8))) PauseUnlessStopped(kRestartPollMs);
    while (GetTickCount() - start < timeoutMs) {
        if (is(ready) && !is(9)) {
            if (settle) PauseUnlessStopped(settle);
            *ext = 1;
            return OPOS_SUCCESS;
        }
        PauseUnlessStopped(kRestartPollMs);
    }
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

void CPtrG9444Ctl::RunStatusThread()
{
    // Looked up once, so the flag cleared at the end is the one that was set. It stays on for the
    // whole common run, during which jobs are refused; a part without the flag just gets the
    // common run.
    CPtrG9444RecoveringFlag* flag = RecoveringFlagOf(m_async);
    if (flag) flag->SetRecoveringFlag(true);
    CPtrCommonCtl::RunStatusThread();
    if (flag) flag->SetRecoveringFlag(false);
}

// Sends what the rotation part of station i has gathered. An index other than 0 or 1, no part, an
// empty part or a flush that yields no bytes is success with nothing sent.
LONG CPtrG9444Ctl::FlushRotatedData(LONG i, LONG* ext)
{
    CPtrRotate* rotate = i == 0 || i == 1 ? m_rotate[i] : nullptr;
    if (!rotate || rotate->IsEmpty()) return OPOS_SUCCESS;
    CStringEx bytes;
    if (const LONG rc = rotate->Flush(bytes); rc != OPOS_SUCCESS) {
        *ext = OPOS_EX_WRONG_MODE;
        return rc;
    }
    if (bytes.empty()) return OPOS_SUCCESS;
    PTR_STATS_INFO stats;
    rotate->GetStatistics(stats);
    return SendCollected(i, bytes, stats, rotate->GetJobDummySize(), ext, CollectedJournal::AsSent);
}

// ---- G9555

CPtrG9555Ctl::~CPtrG9555Ctl() = default;

}   // namespace posprinter
