// The barcode scanner test: a dialog that opens the link to the scanner on the printer's peripheral
// port, takes its status bytes, reads what it scanned on a reader thread and shows it as text.
#pragma once

#include "pages/OpCheckPage/Testers.h"

#include "pagekit/LangResMgr.h"
#include "platform/ui/Dialog.h"

#include <mutex>
#include <string>
#include <vector>

class IPeripheralEquipment;
class IPeripheralEquipmentManager;
class IRealTimeCmdManager;
struct CRITICAL_SECTION;
struct SharedAppInfo;

namespace opcheck {

constexpr UINT IDD_BARCODE_SCANNER_TEST = 10007;
constexpr int IDC_SCANNER_LINE = 10101;
constexpr int IDC_SCANNER_NOTE = 10102;
constexpr int IDC_SCANNER_LABEL = 10103;
constexpr int IDC_SCANNER_DATA = 10104;
constexpr int IDC_SCANNER_CLEAR = 10105;
constexpr UINT WM_SCANNER_STATUS = WM_USER + 100;
// The dialog's result when the link to the scanner does not open.
constexpr int kLinkNotOpened = -41;

plat::ui::DialogTemplate ScannerTemplate();

// What a status byte of the scanner says.
inline bool ScannerConnected(unsigned status) { return (status & 0x42) == 0x42; }
inline bool ScannerDataReady(unsigned status) { return (status & 0x41) == 0x41; }
// The received bytes as text: up to the first zero byte, a line feed after every carriage return.
std::u16string ScannedText(const std::vector<BYTE>& bytes);

class CBarcodeScannerTestDlg : public CDialog {
public:
    CBarcodeScannerTestDlg(IRealTimeCmdManager* realTime, IPeripheralEquipmentManager* peripheral,
                           const CLangResMgr& texts, CRITICAL_SECTION* commLock, CWnd* parent);
    ~CBarcodeScannerTestDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnStatus(unsigned status);
    void OnClear();
    const std::u16string& ShownText() const { return m_shown; }

    static constexpr DWORD kIdleWaitMs = 5000;
    static constexpr DWORD kReadBufferSize = 4096;

private:
    static void OnReceive(int status, void* dialog);
    static DWORD ReaderProc(void* dialog);
    void ReadLoop();
    bool OpenLink();
    void Stop();
    void ShowData();
    void WaitIdle() const;
    void Lock() const;
    void Unlock() const;

    IRealTimeCmdManager* m_pRealTime;
    IPeripheralEquipmentManager* m_pPeripheral;
    IPeripheralEquipment* m_pEquipment = nullptr;
    const CLangResMgr& m_texts;
    CRITICAL_SECTION* m_pCommLock;
    std::u16string m_connected, m_disconnected;
    std::mutex m_dataLock;
    std::vector<BYTE> m_received;
    std::u16string m_shown;
    unsigned m_lastStatus = 0;
    HANDLE m_hThread = nullptr;
    HANDLE m_hStop = nullptr, m_hRead = nullptr, m_hIdle = nullptr;
};

class CBarcodeScannerTester : public IDeviceTester {
public:
    CBarcodeScannerTester(CWnd* view, SharedAppInfo* shared);
    ~CBarcodeScannerTester() override;
    int GetKind() override { return 8; }
    int Bind(IEngineManager* engines) override;
    // Runs the dialog: 3 when it ran, -41 when the link to the scanner did not open.
    int Prepare(int) override;
    LPTHREAD_START_ROUTINE GetThreadProc() override { return nullptr; }
    int Run() override { return kNotRun; }

private:
    CWnd* m_pView;
    SharedAppInfo* m_pShared;
    CLangResMgr m_texts;
    IEngineManager* m_pEngines = nullptr;
    IPeripheralEquipmentManager* m_pPeripheral = nullptr;
    IRealTimeCmdManager* m_pRealTime = nullptr;
};

}   // namespace opcheck
