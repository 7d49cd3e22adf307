// The print testers of the operation-check page: test printing and font printing through the
// printer-test engine, and the registered logos through the outside picture library.
#pragma once

#include "pages/OpCheckPage/Testers.h"

#include "pagekit/LangResMgr.h"

#include <array>
#include <string>
#include <vector>

class CWnd;
class IQVComm;
struct SharedAppInfo;

namespace opcheck {

// The model database key of the column counts of a paper (without "/FontA" or "/FontB").
// defaultWidth is "PaperWidth/Default" (empty when absent); dpiMultiple whether the model has
// "DPI/Multiple".
std::string ColumnKey(int paper, int emulation, int resolution, const std::string& defaultWidth,
                      bool dpiMultiple);

class CBasicPrintTester : public IPrintTester {
public:
    void SetDeviceInfo(IDeviceInfoManager* info) override { m_pDeviceInfo = info; }
    void SetModelInfo(IModelInfoManager* model) override { m_pModel = model; }
    void SetPrinterTest(IPrinterTestManager* test) override { m_pTest = test; }
    void SetProgress(ProgressFn fn, void* context) override
    {
        m_progress = fn;
        m_context = context;
    }
    int SetParameters(const PrintTestParameters* parameters) override;
    void SetMessageBox(IMessageBox* box) override { m_pBox = box; }
    int Run() override;

private:
    void Step(int percent) const
    {
        if (m_progress) m_progress(percent, m_context);
    }
    int Columns(const std::string& key) const;

    IPrinterTestManager* m_pTest = nullptr;
    IModelInfoManager* m_pModel = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IMessageBox* m_pBox = nullptr;
    ProgressFn m_progress = nullptr;
    void* m_context = nullptr;
    PrintTestParameters m_parameters{kStationReceipt, 0, 0, 0};
};

class CFontPrintTester : public IPrintTester {
public:
    void SetModelInfo(IModelInfoManager* model) override { m_pModel = model; }
    void SetPrinterTest(IPrinterTestManager* test) override { m_pTest = test; }
    int SetParameters(const PrintTestParameters*) override { return kDone; }
    void SetMessageBox(IMessageBox* box) override { m_pBox = box; }
    int Run() override;

    static constexpr DWORD kAfterTablesMs = 500;

private:
    IPrinterTestManager* m_pTest = nullptr;
    IModelInfoManager* m_pModel = nullptr;
    IMessageBox* m_pBox = nullptr;
};

// The library that prints the stored logos: loaded from the program folder for one run.
class CPrintLogoManager {
public:
    using InitializeFn = void* (*)(void* port);
    using FinalizeFn = void (*)(void* handleOrAddress);
    using RegisterCallbackFn = int (*)(void* handle, ProgressFn fn, void* context);
    using UnregisterCallbackFn = int (*)(void* handle);
    using TestPrintNVGFn = int (*)(void* handle, int, const BYTE* key, int, int, int, int);
    using SendPartialCutFn = int (*)(void* handle);

    // port: the host's port object; folder: where the library lies (absolute).
    CPrintLogoManager(IQVComm* port, std::string folder, ProgressFn fn, void* context, int station);
    ~CPrintLogoManager() { Unload(); }
    CPrintLogoManager(const CPrintLogoManager&) = delete;
    CPrintLogoManager& operator=(const CPrintLogoManager&) = delete;

    // false when the library is missing, lacks one of its ten entry points (then nothing of it is
    // called) or gives no handle.
    bool Load();
    void Unload();
    // 1 printed; -5002 not loaded; -5000 no entries or count below 1; else the library's result.
    int PrintLogos(const BYTE* entries, int count, bool cutAfter);

    static constexpr const char* kLibraryFile = "PictureEngineLib.dll";
    static constexpr int kEntrySize = 16;

private:
    void Clear();

    IQVComm* m_port;
    std::string m_folder;
    ProgressFn m_progress;
    void* m_context;
    int m_station;
    HMODULE m_module = nullptr;
    void* m_handle = nullptr;
    InitializeFn m_initialize = nullptr;
    FinalizeFn m_finalize = nullptr;
    RegisterCallbackFn m_register = nullptr;
    UnregisterCallbackFn m_unregister = nullptr;
    TestPrintNVGFn m_printNvg = nullptr;
    SendPartialCutFn m_cut = nullptr;
};

class CLogoPrintTester : public IPrintTester {
public:
    // The logo block of the host's data store.
    static constexpr DWORD kLogoBlockId = 0x10002;
    static constexpr DWORD kLogoBlockSize = 144448;
    static constexpr size_t kCountOffset = 44;
    static constexpr size_t kEntriesOffset = 48;
    static constexpr int kMostLogos = 999;
    static constexpr int kNoLogosText = 7;

    CLogoPrintTester(CWnd* view, SharedAppInfo* shared);
    void SetAppInfo(IAppInfo* app) override { m_pApp = app; }
    void SetModelInfo(IModelInfoManager* model) override { m_pModel = model; }
    void SetProgress(ProgressFn fn, void* context) override
    {
        m_progress = fn;
        m_context = context;
    }
    int SetParameters(const PrintTestParameters* parameters) override;
    void SetMessageBox(IMessageBox* box) override { m_pBox = box; }
    int Run() override;

    int LogoCount() const;

private:
    CWnd* m_pView;
    SharedAppInfo* m_pShared;
    CLangResMgr m_texts;
    std::vector<BYTE> m_logos;
    IAppInfo* m_pApp = nullptr;
    IModelInfoManager* m_pModel = nullptr;
    IMessageBox* m_pBox = nullptr;
    ProgressFn m_progress = nullptr;
    void* m_context = nullptr;
    const PrintTestParameters* m_pParameters = nullptr;
};

}   // namespace opcheck
