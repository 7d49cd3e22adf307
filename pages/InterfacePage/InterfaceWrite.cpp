/*
 * Runs the apply that turns the page's edited values into printer settings and brings the
 * connection back afterwards. Control goes from OnSet to ApplySettings, which asks its questions,
 * reopens the port and hands WorkerThreadProc to the runner; WriteWorker then writes, waits for
 * the restart, tests the connection and reads the settings back. The result is a writeresult code,
 * which OutcomeOf turns into commit, message and close. Both threads use the host, the engine
 * calls and the two flags that ConfirmChanges sets, so the questions have to be answered before
 * the job starts.
 */
#include "pages/InterfacePage/InterfaceWrite.h"

#include "pagekit/LangResMgr.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/MemorySwitchRecord.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstddef>
#include <cstring>

namespace interfacepage {

namespace {

constexpr DWORD kOpenTries = 10;
constexpr int kRestartWaitSteps = 15;   // progress 50 to 65 while the printer restarts
constexpr int kTestSteps = 15;          // 65 to 80 while its connection is tested
constexpr std::uint64_t kTestLimitMs = 120 * 1000;
constexpr std::uint32_t kMainInterfaceExtraMs = 1000;
constexpr std::uint32_t kReloadEveryMs = 500;
constexpr std::uint64_t kReloadLimitMs = 60 * 1000;
constexpr unsigned kConfirmKind = msgbox::kQuestionYesNo;

struct TimingRow {
    int interfaceType;
    RestartTiming timing;
};
// The values are waitMs, tests and stepMs: Net sits out 20 seconds, then tests up to 40 times with
// 500 ms between tests. stepMs must not be zero, since WaitForRestart divides by it.
constexpr TimingRow kTimings[] = {
    {iftype::Com, {20000, 33, 500}}, {iftype::Lpt, {20000, 33, 500}}, {iftype::Usb, {20000, 33, 500}},
    {iftype::Net, {20000, 40, 500}}, {iftype::Bt, {20000, 35, 500}},
};
constexpr RestartTiming kOtherTiming{10000, 30, 500};

// The customize-value item of ICustomizeValueManager::Set.
struct CustomizeItem {
    BYTE id;
    BYTE zero;
    WORD value;
};
// Set gets the item's address and a count, so the struct must stay 1 + 1 + 2 bytes with no
// padding.
static_assert(sizeof(CustomizeItem) == 4);

// The engine's progress reaches the runner's step function.
int progressToRunner(int percent, void* context)
{
    auto* runner = static_cast<CEngineCommCtrl*>(context);
    if (runner && runner->m_pStepCallback) runner->m_pStepCallback(percent, runner);
    return 1;
}

std::u16string joinLines(const std::u16string& first, const std::u16string& second)
{
    return first + u"\n" + second;
}

}   // namespace

// An unlisted type gets the shorter timing: 10 seconds of waiting and up to 30 tests.
RestartTiming GetRestartTiming(int interfaceType)
{
    for (const TimingRow& row : kTimings)
        if (row.interfaceType == interfaceType) return row.timing;
    return kOtherTiming;
}

// Codes without a case of their own, such as PortNotApplied or the 0 of PortRecordRefused, end as
// Failed: nothing is committed and the utility stays open. For NoAnswer the block is committed and
// the utility closes either way; a changed selection only swaps the self-test message for the
// RestartUtility one.
WriteOutcome OutcomeOf(int result, bool selectionChanged)
{
    switch (result) {
    case writeresult::Done: return {true, WriteMessage::None, false};
    case writeresult::BluetoothWritten: return {true, WriteMessage::BluetoothModel, true};
    case writeresult::NoAnswer:
        return {true, selectionChanged ? WriteMessage::RestartUtility : WriteMessage::FailedSeeSelfTest,
                true};
    // The reopen has already said "Communication error."; the question of a changed selection is
    // whether the utility can still reach the printer at all.
    case writeresult::PortNotOpened:
        return {false, selectionChanged ? WriteMessage::RestartUtility : WriteMessage::None,
                selectionChanged};
    default: return {false, WriteMessage::Failed, false};
    }
}

void CInterfaceWrite::BindEngine()
{
    if (m_engineBound) return;
    // Set before the load, so a load is tried once per writer whatever it gives; later applies use
    // the entries as they are.
    m_engineBound = true;
    const SharedAppInfo* block = m_host.WriteView().SharedInfo();
    std::string folder = block ? plat::toUtf8(std::u16string(block->szProgramFolder)) : std::string();
    if (folder.empty()) folder = plat::programFolder();
    m_engine.Load(folder);
}

void* CInterfaceWrite::Handle() const
{
    return reinterpret_cast<void*>(m_host.WriteView().GetEngineHandle());
}

// The host's connected-port record: the interface type and the port entry that follows it in the
// shared block.
static_assert(offsetof(SharedAppInfo, portEntry) ==
              offsetof(SharedAppInfo, nInterfaceType) + offsetof(ConnectedPort, entry));

// Points into the shared block itself, not at a copy: what a pane writes through it in
// UpdatePortInfo is what WriteWorker then passes to WritePortSetting as shared->portEntry. It is
// null without a shared block, which a pane has to expect.
ConnectedPort* CInterfaceWrite::PortRecord() const
{
    SharedAppInfo* block = m_host.WriteView().SharedInfo();
    return block ? reinterpret_cast<ConnectedPort*>(&block->nInterfaceType) : nullptr;
}

int CInterfaceWrite::ConnectedType() const
{
    const SharedAppInfo* block = m_host.WriteView().SharedInfo();
    return block ? block->nInterfaceType : 0;
}

void CInterfaceWrite::Step(CEngineCommCtrl::StepCallback fn, int position)
{
    if (fn) fn(position, &m_host.WriteView().Runner());
}

std::u16string CInterfaceWrite::PageMessage(int id) const
{
    std::u16string text;
    LookupLangText(m_host.WriteView().PageTexts().m_mapMsg, id, &text);
    // Only these two ids have a built-in English text; any other id missing from the table gives
    // an empty string.
    if (text.empty() && id == writetext::kFailed) text = writetext::kFailedDefault;
    if (text.empty() && id == writetext::kSelfTest) text = writetext::kSelfTestDefault;
    return text;
}

std::u16string CInterfaceWrite::CommonAppText(const char16_t* key) const
{
    IAppInfo* app = m_host.WriteAppInfo();
    char16_t buffer[256] = {};
    if (!app || !app->ReadString(u"common", key, buffer, 256)) return {};
    buffer[255] = 0;
    return buffer;
}

// ---- the Set button and the apply ----

void CInterfaceWrite::OnSet()
{
    m_host.CollectValues();
    if (m_host.WriteRunMode() == runmode::File) {
        m_host.StoreSettings();
        return;
    }
    m_host.EnableSetButton(false);
    if (ApplySettings() == writeresult::Done) m_host.RefreshAfterWrite();
    m_host.EnableSetButton(true);
}

// Done here means only that no question was answered No; nothing has been written yet. Both flags
// are cleared first, because an earlier apply may have left them set and they steer this one:
// m_selectionChanged picks the message, m_bluetoothConfirmed ends the job early.
int CInterfaceWrite::ConfirmChanges()
{
    CCommonFormView& view = m_host.WriteView();
    m_selectionChanged = false;
    m_bluetoothConfirmed = false;
    const ChoiceState selection = m_host.InterfaceSelection();
    if (selection.supported && selection.current != selection.saved) {
        std::u16string question;
        view.PageTexts().GetMultiLineMessage(writetext::kSelectionQuestion, question);
        if (view.ShowBox(view.m_hWnd, kConfirmKind, question) != IDYES) return writeresult::Declined;
        m_selectionChanged = true;
    }
    for (IConfigPort* pane : m_host.WritePanes()) {
        if (!pane) continue;
        int kind = 0;
        int id = 0;
        if (!pane->GetConfirmMessage(kind, id) || kind != static_cast<int>(kConfirmKind)) continue;
        if (view.ShowBox(view.m_hWnd, kConfirmKind, PageMessage(id)) != IDYES) return writeresult::Declined;
        // The yes matters beyond this loop only over Bluetooth, where WriteWorker then returns
        // BluetoothWritten without waiting for a restart.
        if (ConnectedType() == iftype::Bt) m_bluetoothConfirmed = true;
    }
    return writeresult::Done;
}

void CInterfaceWrite::ReopenPortMode(DWORD mode)
{
    m_host.WritePortClose();
    for (DWORD i = 0; i < kOpenTries; ++i)
        if (m_host.WritePortOpen(mode) == 0) break;
}

void CInterfaceWrite::RegisterProgress()
{
    void* handle = Handle();
    if (!handle) return;
    CEngineCommCtrl& runner = m_host.WriteView().Runner();
    if (runner.m_pStepCallback) {
        if (m_engine.registerProgress) m_engine.registerProgress(handle, &progressToRunner, &runner);
    } else if (m_engine.unregisterProgress) {
        m_engine.unregisterProgress(handle);
    }
}

int CInterfaceWrite::ApplySettings()
{
    if (int r = ConfirmChanges(); r != writeresult::Done) return r;
    BindEngine();
    CCommonFormView& view = m_host.WriteView();
    CEngineCommCtrl& runner = view.Runner();
    runner.m_pThreadProc = &CInterfaceWrite::WorkerThreadProc;
    ReopenPortMode(1);
    RegisterProgress();
    const int r = runner.Execute(CommRequest{&view, 0, reinterpret_cast<LPARAM>(this), 0, {0, 0}});
    // Mode 1 was for the job; the port goes back to mode 0 whatever the job returned, before a
    // message box can hold things up.
    ReopenPortMode(0);

    const WriteOutcome outcome = OutcomeOf(r, m_selectionChanged);
    if (outcome.commit) {
        std::memcpy(m_host.WriteSavedBlock(), m_host.WriteBlock(), kInterfaceBlockSize);
        // The panes compare the block with the copy they took when it was handed to them: handed
        // again, they too hold the written values as their own, and the utility's close does not
        // offer them as unsaved changes.
        for (IConfigPort* pane : m_host.WritePanes())
            if (pane) pane->SetPluginData(m_host.WriteBlock());
    }
    ShowOutcome(outcome.message);
    if (outcome.close) view.CloseApplication();
    return r;
}

void CInterfaceWrite::ShowOutcome(WriteMessage message)
{
    CCommonFormView& view = m_host.WriteView();
    std::u16string text;
    switch (message) {
    case WriteMessage::None: return;
    case WriteMessage::BluetoothModel: {
        const std::u16string model = CommonAppText(u"ModelName");
        text =
            joinLines(PageMessage(writetext::kBluetoothWritten),
                      FormatLangText(FormatLangText(PageMessage(writetext::kBluetoothModel), model), model));
        break;
    }
    case WriteMessage::RestartUtility: {
        std::u16string lines;
        view.PageTexts().GetMultiLineMessage(writetext::kRestartUtility, lines);
        text = FormatLangText(lines, CommonAppText(u"UtilityName"));
        break;
    }
    case WriteMessage::FailedSeeSelfTest:
        text = joinLines(PageMessage(writetext::kFailed), PageMessage(writetext::kSelfTest));
        break;
    case WriteMessage::Failed: text = PageMessage(writetext::kFailed); break;
    }
    view.ShowBox(view.m_hWnd, msgbox::kWarning, text);
}

// ---- the job ----

DWORD CInterfaceWrite::WorkerThreadProc(void* writer)
{
    auto* self = static_cast<CInterfaceWrite*>(writer);
    if (!self) return static_cast<DWORD>(writeresult::NoView);
    void* handle = self->Handle();
    // The engine reports no progress of its own during the job.
    if (handle && self->m_engine.unregisterProgress) self->m_engine.unregisterProgress(handle);
    CEngineCommCtrl& runner = self->m_host.WriteView().Runner();
    const int r = self->WriteWorker(runner.m_pStepCallback);
    self->Step(runner.m_pStepCallback, 100);
    // The codes may be negative: -66 travels as 0xFFFFFFBE and is -66 again once read as an int.
    return static_cast<DWORD>(r);
}

// Writes two independent choices. Tethering is tried even when the selection failed, and the first
// failure is the one returned: a refused selection stays the result although tethering went
// through. Each choice is committed on its own success, so a half-failed write leaves only the
// failed one uncommitted.
int CInterfaceWrite::WriteInterfaceWide()
{
    int result = writeresult::Done;
    const ChoiceState selection = m_host.InterfaceSelection();
    if (selection.supported) {
        ICustomizeValueManager* values = m_host.WriteCustomizeValues();
        if (!values) {
            result = writeresult::Declined;
        } else {
            // The printer keeps the low byte of the selection's code.
            const CustomizeItem item{writeids::kInterfaceSelectValue, 0,
                                     static_cast<WORD>(selection.current & 0xFF)};
            result = values->Set(&item, 1);
            // A printer without this value is no reason to fail the write; the selection is
            // committed just the same.
            if (result == writeresult::NotSupported) result = writeresult::Done;
            if (result == writeresult::Done) m_host.CommitInterfaceSelection();
        }
    }
    const ChoiceState tethering = m_host.Tethering();
    IMemorySwitchManager* switches = m_host.WriteMemorySwitches();
    if (tethering.supported && switches) {
        const MemorySwitchRecord record =
            MemorySwitchRecord::keepAll(writeids::kTetheringSwitch)
                .set(writeids::kTetheringPosition, static_cast<BYTE>(tethering.current));
        const int t = switches->Set(&record, 1);
        if (t == writeresult::Done) m_host.CommitTethering();
        if (result == writeresult::Done) result = t;
    }
    return result;
}

// Progress runs 10, 30, 40, then 50 to 65 in WaitForRestart and 65 to 80 in TestAndReopen.
// ReloadDeviceInfo may run that test a second time, so the position can step back to 65 before it
// reaches 100.
int CInterfaceWrite::WriteWorker(CEngineCommCtrl::StepCallback fn)
{
    CCommonFormView& view = m_host.WriteView();
    SharedAppInfo* shared = view.SharedInfo();
    void* handle = Handle();
    m_host.CollectValues();

    const int dip = m_host.SerialDipSwitchStep();
    // Done means the port must be opened again before anything is sent, DipSwitchUnchanged goes
    // straight on, and any other code ends the job before the first write.
    if (dip == writeresult::Done) {
        if (view.ReopenPort() != 0) return writeresult::NoAnswer;
    } else if (dip != writeresult::DipSwitchUnchanged) {
        return dip;
    }

    if (handle && m_engine.beginWrite) m_engine.beginWrite(handle);
    Step(fn, 10);
    // Each customize value write outside the printer's setting mode leaves it again, and the printer
    // restarts: the writes after it would find it away. The whole write keeps the mode and leaves
    // it once, after the engine's commit.
    ICustomizeValueManager* values = m_host.WriteCustomizeValues();
    // Remembered so that ModeOut runs only after a ModeIn that worked. No return may be put
    // between here and the ModeOut below, or the printer would be left in its setting mode.
    const bool inMode = values && values->ModeIn() == writeresult::Done;
    int r = m_host.WriteMainInterface();
    if (r == writeresult::Done) {
        for (IConfigPort* pane : m_host.WritePanes()) {
            if (!pane) continue;
            if ((r = pane->WriteSettings(view.GetEngineHandle(), 0)) != writeresult::Done) break;
        }
    }
    if (r == writeresult::Done) {
        r = WriteInterfaceWide();
        Step(fn, 30);
    }
    // What the engine held is applied now; its failure is the write's when all else went.
    const int committed = handle && m_engine.commitWrite ? m_engine.commitWrite(handle) : writeresult::Done;
    if (inMode) values->ModeOut();
    if (r == writeresult::Done) r = committed;
    if (r != writeresult::Done) return r;

    // The values are written by now. The port record stays as it was, and no restart is waited
    // for.
    if (m_bluetoothConfirmed) return writeresult::BluetoothWritten;
    for (IConfigPort* pane : m_host.WritePanes())
        if (pane && !pane->UpdatePortInfo(PortRecord(), 0)) return writeresult::PortRecordRefused;
    Step(fn, 40);

    const int type = ConnectedType();
    if (type != iftype::Lpt && type != iftype::Net && type != iftype::Bt) {
        if (!shared || !m_host.WritePortLoaded() || m_host.WritePortSetting(shared->portEntry) != 0) {
            Step(fn, 100);
            return writeresult::PortNotApplied;
        }
    }
    if ((r = WaitForRestart(fn)) != writeresult::Done) return r;
    if ((r = ReloadDeviceInfo(fn)) != writeresult::Done) return r;
    r = m_host.ReadPrinterSettings();
    // Reopened before r is looked at, so this happens after a failed read as well.
    view.ReopenPort();
    if (r != writeresult::Done) return r;
    Step(fn, 100);
    return writeresult::Done;
}

// Giving up after 60 seconds counts as Done, like a missing manager, so the write does not fail
// for want of the reload. The first try comes at once, later ones after 500 ms pauses. Once ModeIn
// answers 1 the result is that of the connection test, so from there a printer that stays away
// does fail the write.
int CInterfaceWrite::ReloadDeviceInfo(CEngineCommCtrl::StepCallback fn)
{
    IDeviceInfoManager* info = m_host.WriteDeviceInfo();
    if (!info) return writeresult::Done;
    const std::uint64_t start = plat::clock().nowMs();
    for (bool first = true;; first = false) {
        if (!first) {
            if (plat::clock().nowMs() - start > kReloadLimitMs) return writeresult::Done;
            plat::sleepMs(kReloadEveryMs);
        }
        if (info->ModeIn() == 1) {
            info->Load();
            info->ModeOut();
            // Leaving the mode restarts the printer: the settings are read once it answers again.
            if (m_host.WriteView().SharedInfo()) m_host.WritePortClose();
            const RestartTiming timing = GetRestartTiming(ConnectedType());
            plat::sleepMs(static_cast<std::uint32_t>(timing.stepMs));
            return TestAndReopen(fn, timing);
        }
    }
}

// fn must be set, otherwise the result is NoAnswer without any waiting. For USB 20000 / 500 gives
// 40 rounds; i = 19 reports 50 + 15 * 20 / 40 = 57 and the last round 65. The multiplication has
// to come before the integer division, or the progress would stay at 50 until the last round.
int CInterfaceWrite::WaitForRestart(CEngineCommCtrl::StepCallback fn)
{
    if (!fn) return writeresult::NoAnswer;
    if (m_host.WriteView().SharedInfo()) m_host.WritePortClose();
    const RestartTiming timing = GetRestartTiming(ConnectedType());
    const int rounds = timing.waitMs / timing.stepMs;
    for (int i = 0; i < rounds; ++i) {
        Step(fn, 50 + kRestartWaitSteps * (i + 1) / rounds);
        plat::sleepMs(static_cast<std::uint32_t>(timing.stepMs));
    }
    if (m_host.HasMainInterface()) plat::sleepMs(kMainInterfaceExtraMs);
    return TestAndReopen(fn, timing);
}

// Tests until WritePortTest gives 0, the tests run out or two minutes have passed, then reopens
// the view's port in all three cases. PortNotOpened from that reopening outranks even a good test.
int CInterfaceWrite::TestAndReopen(CEngineCommCtrl::StepCallback fn, const RestartTiming& timing)
{
    CCommonFormView& view = m_host.WriteView();
    int result = writeresult::NoAnswer;
    // A copy, because WritePortTest takes the entry by reference and could change it in the shared
    // block; without a block a zeroed entry is tested.
    PortEntry entry{};
    if (const SharedAppInfo* shared = view.SharedInfo()) entry = shared->portEntry;
    const std::uint64_t start = plat::clock().nowMs();
    for (int i = 0; i < timing.tests; ++i) {
        if (m_host.WritePortLoaded() && m_host.WritePortTest(entry) == 0) {
            result = writeresult::Done;
            break;
        }
        Step(fn, 65 + kTestSteps * (i + 1) / timing.tests);
        plat::sleepMs(static_cast<std::uint32_t>(timing.stepMs));
        if (plat::clock().nowMs() - start >= kTestLimitMs) break;
    }
    if (view.ReopenPort() == writeresult::PortNotOpened) return writeresult::PortNotOpened;
    return result;
}

}   // namespace interfacepage
