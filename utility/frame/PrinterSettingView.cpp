#include "utility/frame/PrinterSettingView.h"

#include "utility/include/HostMessages.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IPluginDataMgr.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace printerinfo {
namespace {
std::mutex g_routingLock;
std::function<bool(const PortEntry&)> g_routing;
}   // namespace
void setRoutingCheck(std::function<bool(const PortEntry& entry)> check)
{
    std::lock_guard<std::mutex> g(g_routingLock);
    g_routing = std::move(check);
}
bool routed(const PortEntry& entry)
{
    std::lock_guard<std::mutex> g(g_routingLock);
    return g_routing && g_routing(entry);
}
}   // namespace printerinfo

namespace {

plat::ui::DialogTemplate infoTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = 101;
    t.cx = 200;
    t.cy = 100;
    t.style = WS_CHILD;
    return t;
}

// A text of at most 89 characters and its terminator.
void putText(WCHAR (&field)[kPrinterInfoTextChars], const std::u16string& text)
{
    std::memset(field, 0, sizeof field);
    const size_t n = std::min(text.size(), kPrinterInfoTextChars - 1);
    std::memcpy(field, text.data(), n * sizeof(char16_t));
}

std::u16string fromOem(const char* text)
{
    if (!text) return {};
    return plat::toUtf16(text);
}

}   // namespace

CPrinterSettingView::CPrinterSettingView()
    : CCommonFormView(infoTemplate(), u"PRINTER_SETTING_VIEW", RunnerCopy::Host)
{
    m_runner.m_pThreadProc = &CPrinterSettingView::ReadAllJob;
}

CPrinterSettingView::~CPrinterSettingView()
{
    if (m_hInfo && m_pFinalize) m_pFinalize(&m_hInfo);
    if (m_hInfoLib) FreeLibrary(m_hInfoLib);
    ReleaseManagers();
}

int CPrinterSettingView::BindInfoLib()
{
    SharedAppInfo* block = SharedInfo();
    if (!block) return printerinfo::NotBound;
    m_hInfoLib = plat::loadModuleFromFolder(plat::toUtf8(std::u16string(block->szProgramFolder)),
                                            "PrinterInfoLib.dll");
    if (!m_hInfoLib) return printerinfo::NotBound;
    m_pInitialize = reinterpret_cast<void* (*)(void*)>(GetProcAddress(m_hInfoLib, "Initialize"));
    m_pFinalize = reinterpret_cast<void (*)(void*)>(GetProcAddress(m_hInfoLib, "Finalize"));
    m_pGetPrinterInformation = reinterpret_cast<int (*)(void*, PrinterInformation*, int)>(
        GetProcAddress(m_hInfoLib, "GetPrinterInformation"));
    for (const char* name : {"RegisterCallback", "UnregisterCallback", "GetPrinterName", "GetDeviceID"})
        if (!GetProcAddress(m_hInfoLib, name)) m_pGetPrinterInformation = nullptr;
    if (!m_pInitialize || !m_pFinalize || !m_pGetPrinterInformation) return printerinfo::NotBound;
    m_hInfo = m_pInitialize(static_cast<IQVComm*>(block->pPortLibrary));
    return m_hInfo ? 0 : printerinfo::NotBound;
}

void CPrinterSettingView::OnInitialUpdate()
{
    const bool first = !IsTextsLoaded();
    CCommonFormView::OnInitialUpdate();
    if (!first) return;
    BindInfoLib();
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::ConnectionManager,
                       reinterpret_cast<LPARAM>(&m_pConnection));
}

int CPrinterSettingView::GetApplyTiming(PageTiming* timing)
{
    if (!timing) return 0;
    *timing = {100, 20, 1000};
    return 1;
}

void CPrinterSettingView::AcquireManagers()
{
    IEngineManager* engines = nullptr;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&engines));
    if (!engines) return;
    void* face = nullptr;
    if (!m_pDeviceInfo && engines->GetManager(enginetype::DeviceInfo, &face) == 0)
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
    if (!m_pCustomizeValue && engines->GetManager(enginetype::CustomizeValue, &face) == 0)
        m_pCustomizeValue = face;
    if (!m_pRealTime && engines->GetManager(enginetype::RealTimeCommand, &face) == 0) m_pRealTime = face;
}

void CPrinterSettingView::ReleaseManagers()
{
    if (!m_pDeviceInfo && !m_pCustomizeValue && !m_pRealTime) return;
    IEngineManager* engines = nullptr;
    HWND host = HostWindow();
    if (host && IsWindow(host))
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&engines));
    if (engines) {
        if (m_pDeviceInfo) engines->ReleaseManager(enginetype::DeviceInfo);
        if (m_pCustomizeValue) engines->ReleaseManager(enginetype::CustomizeValue);
        if (m_pRealTime) engines->ReleaseManager(enginetype::RealTimeCommand);
    }
    m_pDeviceInfo = nullptr;
    m_pCustomizeValue = nullptr;
    m_pRealTime = nullptr;
}

void CPrinterSettingView::Warn(int message)
{
    std::u16string text;
    LookupLangText(m_pageTexts.m_mapMsg, message, &text);
    ShowBox(m_runner.m_hDialog, msgbox::kWarning, text);
}

DWORD CPrinterSettingView::ReadAllJob(void* view)
{
    auto* v = static_cast<CPrinterSettingView*>(view);
    return static_cast<DWORD>(v ? v->ReadAllPrinterSettings(v->m_runner.m_pStepCallback)
                                : printerinfo::NotBound);
}

int CPrinterSettingView::ReadAllPrinterSettings(CEngineCommCtrl::StepCallback callback)
{
    Step(callback, 1);
    const bool deviceInfoPath = m_pModelInfo && m_pModelInfo->IsSupported(printerinfo::kCapabilityDeviceInfo);
    if (deviceInfoPath) {
        AcquireManagers();
        if (m_pDeviceInfo && !(m_bDeviceInfoWaited == false && m_pDeviceInfo->IsLoad())) {
            const std::uint64_t start = plat::clock().nowMs();
            while (m_pDeviceInfo->Load() != 1 &&
                   plat::clock().nowMs() - start < printerinfo::kDeviceInfoWaitMs)
                plat::sleepMs(printerinfo::kDeviceInfoRetryMs);
        }
        m_bDeviceInfoWaited = true;
    }
    Step(callback, 5);

    // The printer's type name against the model the database holds.
    int warning = -1;
    std::u16string model, typeName;
    if (m_pModelInfo) {
        std::string name;
        if (m_pModelInfo->GetById(modelkey::ModelName, name, nullptr)) model = plat::toUtf16(name);
    }
    if (!m_pConnection || !m_pConnection->GetPrinterTypeName(typeName, false) || typeName.empty()) {
        warning = 1;
    } else if (typeName != model) {
        std::string listed;
        if (!m_pModelInfo || !m_pModelInfo->GetByPath("DeviceInfo/TypeName", listed, nullptr) ||
            plat::toUtf16(listed) != typeName)
            warning = 0;
    }
    if (warning < 0)
        typeName = model;
    else
        typeName.clear();

    int bound = 0;
    if (m_pItems)
        for (const auto& item : *m_pItems)
            if (item && item->IsBound()) ++bound;
    const int n = bound;
    Step(callback, 100 / (n + 2));
    Step(callback, 200 / (n + 2));
    int result = ReadPrinterInfo(typeName);
    bool failed = result != 1;
    if (m_pItems) {
        int k = 0;
        for (const auto& item : *m_pItems) {
            if (!item || !item->IsBound()) continue;
            ++k;
            const int r = item->m_proc.m_pReadPrinterSettings ? item->m_proc.m_pReadPrinterSettings() : 1;
            Step(callback, (300 + 100 * (k - 1)) / (n + 2));
            if (r != 1 && !failed) {
                failed = true;
                result = r;
            }
            if (r == pageview::NotReady) break;
        }
    }
    if (warning >= 0) Warn(warning);
    if (failed) {
        Warn(2);
        Step(callback, 100);
        return result;
    }
    Step(callback, 100);
    return 1;
}

int CPrinterSettingView::ReadPrinterInfo(const std::u16string& typeName)
{
    const bool deviceInfoPath = m_pModelInfo && m_pModelInfo->IsSupported(printerinfo::kCapabilityDeviceInfo);
    AcquireManagers();
    if (deviceInfoPath && m_pDeviceInfo && !m_pDeviceInfo->IsLoad()) m_pDeviceInfo->Load();
    PrinterInfoBlock block{};
    GetPluginData(reinterpret_cast<BYTE*>(&block), sizeof block);

    std::u16string serial, product, maker, firmware, language, modelName;
    if (deviceInfoPath) {
        auto value = [this](const char* key) {
            char buffer[512] = {};
            if (!m_pDeviceInfo || m_pDeviceInfo->GetValue(key, buffer, sizeof buffer) != 1)
                return std::u16string();
            return plat::toUtf16(buffer);
        };
        modelName = value("Setting/Product/ModelName");
        product =
            value(modelName.empty() ? "PrinterSpec/Product/ProductName" : "PrinterSpec/Product/TypeName");
        maker = value("PrinterSpec/Product/Manufacture");
        firmware = value("PrinterSpec/Product/PrinterFirmVersion");
        language = value("PrinterSpec/Spec/Language");
        serial = value("PrinterSpec/Product/SerialNo");
    } else {
        if (!m_pGetPrinterInformation || !m_hInfo) return printerinfo::NotBound;
        PrinterInformation info{};
        info.mask = typeName.empty() ? PIL_ALL : (PIL_ALL & ~PIL_PRODUCT);
        if (int r = m_pGetPrinterInformation(m_hInfo, &info, 0); r != 1) return r;
        serial = fromOem(info.serialNumber);
        product = fromOem(info.productName);
        maker = fromOem(info.manufacturer);
        firmware = fromOem(info.firmwareVersion);
        language = fromOem(info.language);
        modelName = fromOem(info.modelName);
    }
    putText(block.serialNumber, serial);
    putText(block.productName, typeName.empty() ? product : typeName);
    putText(block.manufacturer, maker);
    putText(block.firmwareVersion, firmware);
    putText(block.language, language);
    putText(block.modelName, modelName);
    SharedAppInfo* shared = SharedInfo();
    block.reserved956 = 0;
    block.supportArp = shared ? shared->bSupportARP : 0;
    DWORD supported = 0;
    if (!m_pPort || m_pPort->IsSupported(DWORD{3}, &supported) != 0) supported = 0;
    block.isSupported3[0] = block.isSupported3[1] = static_cast<INT>(supported);
    block.throughEmulator = shared && printerinfo::routed(shared->portEntry) ? 1 : 0;
    block.informationRead = 1;
    SetPluginData(reinterpret_cast<BYTE*>(&block), sizeof block);
    if (HWND host = HostWindow()) ::PostMessageW(host, WM_STATUS_RELOAD, 0, 0);
    return 1;
}

int CPrinterSettingViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    if (id0 != kPrinterInfoBlockId) return -1;
    PrinterInfoBlock block{};
    GetPluginDataHeader(&block.head);
    FillEngineDefaults(kPrinterInfoBlockId, &block);
    IPluginDataMgr* store = GetPluginDataMgr();
    return store ? store->SetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&block), sizeof block) : -1;
}

CPrinterSettingView* CPrinterSettingViewCtrl::View() const
{
    return m_views.empty() ? nullptr : static_cast<CPrinterSettingView*>(m_views.front());
}
