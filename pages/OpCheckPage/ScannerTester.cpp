/*
 * Runs a modal dialog that shows what a barcode scanner on the printer's peripheral port reads.
 * Status bytes arrive in a callback, are posted to the dialog's thread and switch the reader
 * thread on and off through m_hRead. The bytes it collects in m_received are decoded and shown
 * when a status says connected without data. m_dataLock guards the data passed between the two
 * threads, the host's communication lock guards the exchanges with the device, and m_hIdle tells
 * the dialog that no read is under way. The tester must be bound before Prepare, or the link
 * cannot open.
 */
#include "pages/OpCheckPage/ScannerTester.h"

#include "pages/OpCheckPage/DeviceTesters.h"

#include "pagekit/LangBinding.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/ui/Resources.h"

#include <algorithm>

namespace opcheck {

namespace {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

// CreateEquipment and DeleteEquipment must be given the same number, or the equipment made is not
// the one deleted.
constexpr int kDevice = 1;
// The two requests bracket a group of exchanges with the scanner; the end is also sent when the
// begin or a later step failed.
constexpr int kModeBegin = 2, kModeEnd = 1;
constexpr DWORD kAfterOpenMs = 50;

}   // namespace

plat::ui::DialogTemplate ScannerTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_BARCODE_SCANNER_TEST;
    t.caption = u"Barcode Scanner";
    t.cx = 240;
    t.cy = 170;
    // The data box is multi-line and read-only, so it needs CR LF pairs to break lines;
    // ScannedText supplies them.
    t.items = {
        DialogItem{IDC_SCANNER_LINE, ControlKind::Static, u"_connection_", 10, 8, 220, 10},
        DialogItem{IDC_SCANNER_LABEL, ControlKind::Static, u"_data_", 10, 24, 220, 10},
        DialogItem{IDC_SCANNER_DATA, ControlKind::Edit, u"", 10, 36, 220, 80,
                   WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        DialogItem{IDC_SCANNER_NOTE, ControlKind::Static, u"_note_", 10, 120, 220, 20},
        DialogItem{IDC_SCANNER_CLEAR, ControlKind::PushButton, u"_clear_", 10, 146, 60, 16, WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 170, 146, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

std::u16string ScannedText(const std::vector<BYTE>& bytes)
{
    // Without a zero byte, end is bytes.end() and the whole buffer is decoded; an empty buffer
    // gives an empty text.
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE(0));
    const std::u16string text = plat::toUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), size_t(end - bytes.begin())));
    std::u16string out;
    for (char16_t c : text) {
        out += c;
        if (c == u'\r') out += u'\n';
    }
    return out;
}

CBarcodeScannerTestDlg::CBarcodeScannerTestDlg(IRealTimeCmdManager* realTime,
                                               IPeripheralEquipmentManager* peripheral,
                                               const CLangResMgr& texts, CRITICAL_SECTION* commLock,
                                               CWnd* parent)
    : CDialog(ScannerTemplate(), parent), m_pRealTime(realTime), m_pPeripheral(peripheral), m_texts(texts),
      m_pCommLock(commLock)
{
    onCommand(IDC_SCANNER_CLEAR, [this] { OnClear(); });
    // The status comes as a posted message, so OnStatus and its waits run on the dialog's thread.
    on(WM_SCANNER_STATUS, [this](WPARAM w, LPARAM) -> LRESULT {
        OnStatus(unsigned(w));
        return 0;
    });
}

CBarcodeScannerTestDlg::~CBarcodeScannerTestDlg() { Stop(); }

// A null lock means the host shares none, and the exchanges then run without locking.
void CBarcodeScannerTestDlg::Lock() const
{
    if (m_pCommLock) EnterCriticalSection(m_pCommLock);
}

void CBarcodeScannerTestDlg::Unlock() const
{
    if (m_pCommLock) LeaveCriticalSection(m_pCommLock);
}

void CBarcodeScannerTestDlg::WaitIdle() const
{
    // The reader ends each read within its exchanges' own time-outs; a reader that does not come
    // back does not hold the dialog for ever.
    if (m_hIdle) WaitForSingleObject(m_hIdle, kIdleWaitMs);
}

BOOL CBarcodeScannerTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clears the template's caption, so the title stays empty if the language texts have none.
    SetWindowText(u"");
    m_lastStatus = 0;
    ApplyCaptions(m_texts, m_hWnd);
    LookupLangText(m_texts.m_mapStr, 1, &m_connected);
    LookupLangText(m_texts.m_mapStr, 2, &m_disconnected);
    std::u16string title;
    if (LookupLangText(m_texts.m_mapStr, 0, &title) == 0) SetWindowText(title.c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SCANNER_LINE, m_disconnected.c_str());
    // The events must exist before the thread starts, because ReadLoop copies the stop and read
    // handles once on entry. Each is manual-reset; m_hIdle starts signalled since no read is under
    // way.
    m_hRead = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_hIdle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    m_hThread = CreateThread(nullptr, 0, &CBarcodeScannerTestDlg::ReaderProc, this, 0, nullptr);
    // A failed link ends the dialog at once with its own result, which Prepare passes on. That
    // path skips OnOK, so the destructor's Stop does the clean-up.
    if (!OpenLink()) EndDialog(kLinkNotOpened);
    return TRUE;
}

bool CBarcodeScannerTestDlg::OpenLink()
{
    if (!m_pPeripheral || !m_pRealTime) return false;
    void* equipment = nullptr;
    m_pPeripheral->CreateEquipment(kDevice, &equipment);
    m_pEquipment = static_cast<IPeripheralEquipment*>(equipment);
    if (!m_pEquipment) return false;
    Lock();
    // The chain stops at the first step that fails. The callback is registered before notification
    // is switched on, so the first status already has a receiver.
    const bool opened = m_pRealTime->RequestAndWait(kModeBegin, 0) == kDone &&
        m_pEquipment->CheckReady() == kDone &&
        m_pEquipment->StartReceive(&CBarcodeScannerTestDlg::OnReceive, this) == kDone &&
        m_pEquipment->SetNotification(1) == kDone;
    m_pRealTime->RequestAndWait(kModeEnd, 0);
    Unlock();
    if (opened) plat::sleepMs(kAfterOpenMs);
    return opened;
}

void CBarcodeScannerTestDlg::OnReceive(int status, void* dialog)
{
    auto* self = static_cast<CBarcodeScannerTestDlg*>(dialog);
    // Keeps the low byte, so 0x143 would arrive as 0x43, and posts it so that the callback returns
    // without waiting for the dialog.
    if (self && self->m_hWnd) ::PostMessageW(self->m_hWnd, WM_SCANNER_STATUS, WPARAM(status & 0xFF), 0);
}

// Drives the reader from the status bits. 0x43 is connected with data and starts reading; 0x42 is
// connected without data, so reading stops and the batch is shown; a status without the connected
// bits, such as 0x40, empties the display.
void CBarcodeScannerTestDlg::OnStatus(unsigned s)
{
    const std::u16string* line = &m_disconnected;
    if (ScannerConnected(s)) {
        line = &m_connected;
        if (ScannerDataReady(s)) {
            // The event stays set, so the reader repeats its reads until a later status resets it.
            SetEvent(m_hRead);
        } else {
            // Reading is stopped first and the current read awaited, so that its bytes still join
            // this batch. The lock is needed even so, because WaitIdle can time out with the
            // reader still busy.
            ResetEvent(m_hRead);
            WaitIdle();
            {
                std::lock_guard hold(m_dataLock);
                // Decoding waits for the end of the batch, so a multi-byte character split between
                // two reads is decoded whole. Batches add up: "AB" and then "CD" show as "ABCD".
                m_shown += ScannedText(m_received);
                m_received.clear();
            }
            ShowData();
        }
    } else {
        ResetEvent(m_hRead);
        WaitIdle();
        // Reached by a status such as 0x41, where the data bit is set but the connected bit 0x02
        // is not.
        if (ScannerDataReady(s) && m_pEquipment) {
            Lock();
            m_pEquipment->CheckReady();
            Unlock();
        }
        {
            std::lock_guard hold(m_dataLock);
            m_received.clear();
            m_shown.clear();
        }
        ShowData();
    }
    m_lastStatus = s;
    ::SetDlgItemTextW(m_hWnd, IDC_SCANNER_LINE, line->c_str());
}

// Copies the text under the lock and makes the window calls after releasing it. The caret goes to
// the end so that the newest data is scrolled into view.
void CBarcodeScannerTestDlg::ShowData()
{
    std::u16string shown;
    {
        std::lock_guard hold(m_dataLock);
        shown = m_shown;
    }
    HWND edit = ::GetDlgItem(m_hWnd, IDC_SCANNER_DATA);
    ::SetWindowTextW(edit, shown.c_str());
    ::SendMessageW(edit, EM_SETSEL, WPARAM(shown.size()), LPARAM(shown.size()));
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void CBarcodeScannerTestDlg::OnClear()
{
    {
        std::lock_guard hold(m_dataLock);
        m_shown.clear();
    }
    ShowData();
}

DWORD CBarcodeScannerTestDlg::ReaderProc(void* dialog)
{
    static_cast<CBarcodeScannerTestDlg*>(dialog)->ReadLoop();
    return 0;
}

void CBarcodeScannerTestDlg::ReadLoop()
{
    // Stop stands first because the wait reports the lowest signalled index; a stop therefore wins
    // even while m_hRead stays set.
    const HANDLE wake[2] = {m_hStop, m_hRead};
    for (;;) {
        const DWORD w = WaitForMultipleObjects(2, wake, FALSE, INFINITE);
        if (w == WAIT_OBJECT_0) break;
        if (w != WAIT_OBJECT_0 + 1) continue;
        // Marks the reader busy until the bytes are stored, which is what WaitIdle waits for.
        ResetEvent(m_hIdle);
        std::vector<BYTE> buffer(kReadBufferSize);
        DWORD count = 0;
        // Zero differs from kDone, so nothing is stored when the begin request fails and no read
        // takes place.
        int r = 0;
        Lock();
        if (m_pEquipment && m_pRealTime->RequestAndWait(kModeBegin, 0) == kDone)
            r = m_pEquipment->ReadData(buffer.data(), DWORD(buffer.size()), &count, 0);
        m_pRealTime->RequestAndWait(kModeEnd, 0);
        // Here count holds the size needed: if 5000 bytes wait for the 4096-byte buffer, it grows
        // to 5000 and the read is repeated once.
        if (r == kEngineNeedSize && count > 0 && m_pEquipment) {
            buffer.resize(count);
            count = 0;
            r = m_pEquipment->ReadData(buffer.data(), DWORD(buffer.size()), &count, 0);
        }
        Unlock();
        if (r == kDone && count > 0) {
            std::lock_guard hold(m_dataLock);
            m_received.insert(m_received.end(), buffer.begin(),
                              buffer.begin() + std::min<size_t>(count, buffer.size()));
        }
        // Set after a failed read too, or the dialog's thread would sit out the whole idle
        // time-out.
        SetEvent(m_hIdle);
    }
    SetEvent(m_hIdle);
}

// Called by OnOK and again by the destructor; what the first call released is null by then, so the
// second does nothing. The thread is joined before the events are closed, because it waits on
// them.
void CBarcodeScannerTestDlg::Stop()
{
    if (m_hStop) SetEvent(m_hStop);
    WaitIdle();
    if (m_pEquipment) {
        Lock();
        m_pRealTime->RequestAndWait(kModeBegin, 0);
        m_pEquipment->StopReceive();
        m_pEquipment->SetNotification(0);
        m_pRealTime->RequestAndWait(kModeEnd, 0);
        m_pPeripheral->DeleteEquipment(kDevice);
        Unlock();
        m_pEquipment = nullptr;
    }
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    for (HANDLE* h : {&m_hStop, &m_hRead, &m_hIdle})
        if (*h) {
            CloseHandle(*h);
            *h = nullptr;
        }
}

void CBarcodeScannerTestDlg::OnOK()
{
    Stop();
    EndDialog(IDOK);
}

CBarcodeScannerTester::CBarcodeScannerTester(CWnd* view, SharedAppInfo* shared)
    : m_pView(view), m_pShared(shared)
{
    OpenSection(m_texts, shared, u"BC_TEST_DLG");
}

// Releases just the managers that Bind obtained, so the engine manager must outlive the tester.
CBarcodeScannerTester::~CBarcodeScannerTester()
{
    if (!m_pEngines) return;
    if (m_pRealTime) m_pEngines->ReleaseManager(enginetype::RealTimeCommand);
    if (m_pPeripheral) m_pEngines->ReleaseManager(enginetype::PeripheralEquipment);
}

// Each manager is fetched on its own. If one is lacking the result is kNoManager, and the other is
// kept for the destructor to release.
int CBarcodeScannerTester::Bind(IEngineManager* engines)
{
    m_pEngines = engines;
    void* out = nullptr;
    if (engines && engines->GetManager(enginetype::PeripheralEquipment, &out) == 0)
        m_pPeripheral = static_cast<IPeripheralEquipmentManager*>(out);
    out = nullptr;
    if (engines && engines->GetManager(enginetype::RealTimeCommand, &out) == 0)
        m_pRealTime = static_cast<IRealTimeCmdManager*>(out);
    return m_pPeripheral && m_pRealTime ? kDone : kNoManager;
}

// The whole test happens in this modal call. Any ending other than a failed link gives kQuiet, so
// the page starts no worker. The dialog refers to m_texts, which outlives it here.
int CBarcodeScannerTester::Prepare(int)
{
    CBarcodeScannerTestDlg dialog(m_pRealTime, m_pPeripheral, m_texts,
                                  m_pShared ? m_pShared->pCommLock : nullptr, m_pView);
    return dialog.DoModal() == kLinkNotOpened ? kLinkNotOpened : kQuiet;
}

}   // namespace opcheck
