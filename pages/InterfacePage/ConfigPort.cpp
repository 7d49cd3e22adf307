/*
 * Loads the setting engine's library and gives a dialog pane the behaviour it has when it
 * overrides nothing. CSettingEngineCalls binds the engine's entries together or not at all; a pane
 * borrows that table and passes the handle kept by Initialize with its engine calls. SetPluginData
 * has to run before the block is edited, because it takes the snapshot that change detection
 * compares with. SetRequestApp has to run before LoadLanguage and the model queries, which
 * otherwise answer false or the fallback.
 */
#include "pages/InterfacePage/ConfigPort.h"

#include "pagekit/LangBinding.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/ILocalizeManager.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include "platform/base/Module.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace interfacepage {

// Releasing the library can unmap the bound entries, so this object must outlive every pane that
// still calls through it.
CSettingEngineCalls::~CSettingEngineCalls()
{
    if (m_module) FreeLibrary(m_module);
}

bool CSettingEngineCalls::Load(const std::string& programFolder)
{
    // Once loaded, a later call succeeds without looking at its folder argument.
    if (m_module) return true;
    HMODULE m = plat::loadModuleFromFolder(programFolder, "IfSettingEngine.so");
    if (!m) return false;
    const auto bind = [m](auto& entry, const char* name) {
        entry = plat::symbol<std::remove_reference_t<decltype(entry)>>(m, name);
        return entry != nullptr;
    };
    // The chain stops at the first missing name, so a failure leaves the earlier pointers set and
    // the later ones untouched.
    const bool all = bind(readParameters, "IfReadParameters") &&
        bind(registerProgress, "IfRegisterProgress") && bind(unregisterProgress, "IfUnregisterProgress") &&
        bind(writeUsbClass, "IfWriteUsbClass") && bind(writeSerialParameters, "IfWriteSerialParameters") &&
        bind(beginWrite, "IfBeginWrite") && bind(commitWrite, "IfCommitWrite") &&
        bind(readSecurity, "IfReadSecurity") && bind(writeSecurity, "IfWriteSecurity") &&
        bind(buildGroupCommand, "IfBuildGroupCommand") && bind(readItem, "IfReadItem") &&
        bind(writeItem, "IfWriteItem");
    if (!all) {
        // The pane's engine calls test the pointers, not IsLoaded, so none may keep an address in
        // a library about to be released.
        readParameters = nullptr;
        registerProgress = nullptr;
        unregisterProgress = nullptr;
        writeUsbClass = nullptr;
        writeSerialParameters = nullptr;
        beginWrite = nullptr;
        commitWrite = nullptr;
        readSecurity = nullptr;
        writeSecurity = nullptr;
        buildGroupCommand = nullptr;
        readItem = nullptr;
        writeItem = nullptr;
        FreeLibrary(m);
        return false;
    }
    // Set only after every entry is bound, which is what lets IsLoaded stand for the whole table.
    m_module = m;
    return true;
}

void PlacePaneOnTab(IConfigPort& pane, HWND tab, HWND view)
{
    RECT r{};
    if (!tab || !view || !::GetWindowRect(tab, &r)) return;
    POINT topLeft{r.left, r.top};
    ::ScreenToClient(view, &topLeft);
    // The zero sizes make MoveTo keep the pane's size. A tab whose corner is at client (20, 30)
    // puts the pane at (30, 43).
    pane.MoveTo(topLeft.x + 10, topLeft.y + 13, 0, 0);
}

CConfigPort::CConfigPort(const plat::ui::DialogTemplate& dialog, int interfaceType)
    : CDialog(dialog, nullptr), m_nInterfaceType(interfaceType)
{}

CConfigPort::~CConfigPort()
{
    if (m_hWnd) DestroyWindow();
}

bool CConfigPort::CreatePane(CWnd* parent) { return Create(parent) != FALSE; }

void CConfigPort::Initialize(INT_PTR engineHandle) { m_nEngineHandle = engineHandle; }

int CConfigPort::GetDependData(INT_PTR, std::vector<BYTE>& bytes)
{
    bytes.clear();
    return -9995;
}

int CConfigPort::WriteSettings(INT_PTR, WORD) { return 1; }

bool CConfigPort::UpdatePortInfo(ConnectedPort*, int) { return true; }

void CConfigPort::MoveTo(int x, int y, int width, int height)
{
    if (!m_hWnd) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Only both zeros keep the size; a width of 0 with a height of 50 is applied as given.
    if (width == 0 && height == 0) flags |= SWP_NOSIZE;
    SetWindowPos(nullptr, x, y, width, height, flags);
}

void CConfigPort::ShowPane(int showCommand)
{
    if (m_hWnd) ShowWindow(showCommand);
}

void CConfigPort::SetPluginData(BYTE* block)
{
    m_pPluginData = block;
    // Handing over the same block again makes its present bytes the new baseline, so earlier edits
    // stop counting as changes.
    if (block)
        std::memcpy(m_abySaved, block, kBlockSize);
    else
        std::memset(m_abySaved, 0, kBlockSize);
}

bool CConfigPort::BlockDiffersFromSaved() const
{
    return m_pPluginData && std::memcmp(m_pPluginData, m_abySaved, kBlockSize) != 0;
}

bool CConfigPort::GetConfirmMessage(int& kind, int& messageId)
{
    kind = 0;
    messageId = 0;
    return false;
}

void CConfigPort::SetRequestApp(IRequestApp* requestApp)
{
    m_pRequestApp = requestApp;
    // Cleared first so that a null or replaced host leaves no pointer from the previous one.
    m_pModelInfo = nullptr;
    m_pCommandLine = nullptr;
    if (!requestApp) return;
    requestApp->GetInterface(reqif::ModelInfoAlias, reinterpret_cast<void**>(&m_pModelInfo));
    requestApp->GetInterface(reqif::CommandLine, reinterpret_cast<void**>(&m_pCommandLine));
}

bool CConfigPort::LoadLanguage(const std::u16string& section)
{
    ILocalizeManager* localize = nullptr;
    if (m_pRequestApp) m_pRequestApp->GetInterface(reqif::Localize, reinterpret_cast<void**>(&localize));
    const bool loaded = localize && localize->Load(section, &m_lang);
    // Captions need the window, so a load before CreatePane only fills m_lang, which still serves
    // TabNameOr.
    if (loaded && m_hWnd) ApplyCaptions(m_lang, m_hWnd);
    return loaded;
}

void CConfigPort::TabNameOr(int strId, const char16_t* fallback, std::u16string& name) const
{
    name = fallback;
    std::u16string text;
    // A lookup result of 0 means found; an empty string still leaves the fallback in place.
    if (LookupLangText(m_lang.m_mapStr, strId, &text) == 0 && !text.empty()) name = text;
}

bool CConfigPort::ModelHas(const char* keyPath) const
{
    if (!m_pModelInfo) return false;
    char value[256];
    return m_pModelInfo->GetByPathA(keyPath, value, sizeof value, nullptr, 0);
}

int CConfigPort::ModelInt(const char* keyPath, int fallback) const
{
    if (!m_pModelInfo) return fallback;
    char value[256];
    if (!m_pModelInfo->GetByPathA(keyPath, value, sizeof value, nullptr, 0)) return fallback;
    // The fallback covers only an absent key: "12ab" gives 12, and text without leading digits
    // gives 0.
    return static_cast<int>(std::strtol(value, nullptr, 10));
}

bool CConfigPort::KeepsJsonSettings() const { return m_pModelInfo && m_pModelInfo->IsSupported(768); }

int CConfigPort::EngineReadParameters(IfParameters& record, int option) const
{
    if (!m_pEngine || !m_pEngine->readParameters) return -5002;
    return m_pEngine->readParameters(reinterpret_cast<void*>(m_nEngineHandle), &record, option);
}

int CConfigPort::EngineWriteUsbClass(BYTE usbClass) const
{
    if (!m_pEngine || !m_pEngine->writeUsbClass) return -5002;
    return m_pEngine->writeUsbClass(reinterpret_cast<void*>(m_nEngineHandle), usbClass, 0);
}

int CConfigPort::EngineWriteSerialParameters(const IfParameters& record) const
{
    if (!m_pEngine || !m_pEngine->writeSerialParameters) return -5002;
    return m_pEngine->writeSerialParameters(reinterpret_cast<void*>(m_nEngineHandle), &record);
}

void CConfigPort::ShowControls(std::initializer_list<int> ids, bool show)
{
    if (!m_hWnd) return;
    for (int id : ids)
        if (HWND child = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(child, show ? SW_SHOW : SW_HIDE);
}

std::u16string CConfigPort::EntryText(const WCHAR* text, size_t size)
{
    // The size bound matters when a field is full and has no terminator: four characters in a
    // field of 4 give all four.
    size_t n = 0;
    while (n < size && text[n]) ++n;
    return std::u16string(text, n);
}

void CConfigPort::PutLineValue(InfoLine& line, const std::u16string& text)
{
    // One place is kept for the terminator: 300 characters are cut to 255, with the zero at index
    // 255.
    const size_t n = std::min(text.size(), std::size(line.value) - 1);
    std::memcpy(line.value, text.data(), n * sizeof(WCHAR));
    line.value[n] = 0;
}

}   // namespace interfacepage
