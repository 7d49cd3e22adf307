// The interface page's panes: the face the view drives every pane through (IConfigPort, 24 slots in
// this order) and the common base that gives each slot its default answer (CConfigPort). A pane is a
// modeless child dialog of the view, created by the view, placed on its tab control, fed with the
// page's block and the host's connected-port record and destroyed through slot 0.
#pragma once

#include "pagekit/LangResMgr.h"
#include "pagekit/PageDefaults.h"
#include "outside/IfSettingEngine/IfSettingEngine.h"
#include "outside/PortCommLib/PortCommLib.h"

#include "platform/base/Types.h"
#include "platform/ui/Afx.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class IDeviceInfoManager;
class IRequestApp;
class IModelInfoManager;
class ICommandLineInfo;

namespace interfacepage {

// The page's plug-in data block (header and fields; the layout is pagekit's InterfaceBlock).
inline constexpr size_t kBlockSize = kInterfaceBlockSize;

// The host's connected-port record (broker type 9): the interface type of the connected port
// (1 serial, 2 parallel, 3 USB, 4 network, 5 Bluetooth), then that port's entry.
#pragma pack(push, 1)
struct ConnectedPort {
    INT nInterfaceType;
    PortEntry entry;
};
#pragma pack(pop)
static_assert(offsetof(ConnectedPort, entry) == 4);

// One line of the host's settings list: the name, then the value, 256 wide characters each.
struct InfoLine {
    WCHAR name[256];
    WCHAR value[256];
};
static_assert(sizeof(InfoLine) == 1024);

// The lines the host gave room for.
struct InfoLineTable {
    InfoLine* lines = nullptr;
    int count = 0;
};

// The kinds of pane, as the view lists them (its tab order follows the list).
namespace panekind {
inline constexpr int Serial = 0;
inline constexpr int Parallel = 1;
inline constexpr int Usb = 2;
inline constexpr int Network = 3;
inline constexpr int Bluetooth = 4;
}   // namespace panekind

// The entries of the interface-setting engine that the page and its panes call, bound by name
// from the engine's library in the program folder (the controller's library: loading it again only
// counts a reference). An entry that is not bound gives -5002 through the calls below.
class CSettingEngineCalls {
public:
    CSettingEngineCalls() = default;
    ~CSettingEngineCalls();
    CSettingEngineCalls(const CSettingEngineCalls&) = delete;
    CSettingEngineCalls& operator=(const CSettingEngineCalls&) = delete;

    // Binds every entry of the library in that folder; false (nothing bound) when it or one of its
    // names is missing.
    bool Load(const std::string& programFolder);
    bool IsLoaded() const { return m_module != nullptr; }

    decltype(&::IfReadParameters) readParameters = nullptr;                 // 6
    decltype(&::IfRegisterProgress) registerProgress = nullptr;             // 4
    decltype(&::IfUnregisterProgress) unregisterProgress = nullptr;         // 5
    decltype(&::IfWriteUsbClass) writeUsbClass = nullptr;                   // 8
    decltype(&::IfWriteSerialParameters) writeSerialParameters = nullptr;   // 10
    decltype(&::IfBeginWrite) beginWrite = nullptr;                         // 12
    decltype(&::IfCommitWrite) commitWrite = nullptr;                       // 13
    decltype(&::IfReadSecurity) readSecurity = nullptr;                     // 14
    decltype(&::IfWriteSecurity) writeSecurity = nullptr;                   // 15
    decltype(&::IfBuildGroupCommand) buildGroupCommand = nullptr;           // 17
    decltype(&::IfReadItem) readItem = nullptr;                             // 18
    decltype(&::IfWriteItem) writeItem = nullptr;                           // 19

private:
    HMODULE m_module = nullptr;
};

class IConfigPort {
public:
    virtual ~IConfigPort() = default;                                                // 0
    virtual void Initialize(INT_PTR engineHandle) = 0;                               // 1
    virtual void ShowValues() = 0;                                                   // 2
    virtual int GetDependData(INT_PTR engineHandle, std::vector<BYTE>& bytes) = 0;   // 3
    virtual int WriteSettings(INT_PTR engineHandle, WORD option) = 0;                // 4
    virtual bool UpdatePortInfo(ConnectedPort* record, int flag) = 0;                // 5
    virtual void MoveTo(int x, int y, int width, int height) = 0;                    // 6
    virtual void ShowPane(int showCommand) = 0;                                      // 7
    virtual void SetPluginData(BYTE* block) = 0;                                     // 8
    virtual void SetPortInfo(ConnectedPort* record) = 0;                             // 9
    virtual int GetInterfaceType() = 0;                                              // 10
    virtual void GetTabName(std::u16string& name) = 0;                               // 11
    virtual bool HasSettings() = 0;                                                  // 12
    virtual bool IsChanged() = 0;                                                    // 13
    virtual void SetConnectedInterface(int interfaceType) = 0;                       // 14
    virtual bool GetConfirmMessage(int& kind, int& messageId) = 0;                   // 15
    virtual void SetDeviceInfoManager(IDeviceInfoManager* manager) = 0;              // 16
    virtual void SetRequestApp(IRequestApp* requestApp) = 0;                         // 17
    virtual int StoreJsonValues(int parserKind) = 0;                                 // 18
    virtual int GetInfoLineCount() = 0;                                              // 19
    virtual int GetInfoLines(InfoLineTable* table) = 0;                              // 20
    virtual int ReadSettings() = 0;                                                  // 21
    virtual int Reserved() = 0;                                                      // 22
    virtual int WriteDependData() = 0;                                               // 23
};

// Places a pane on the view's tab control: x from the tab's left edge (+ 10), y from its top edge
// (+ 13), in the view's client coordinates; the pane keeps its size.
void PlacePaneOnTab(IConfigPort& pane, HWND tab, HWND view);

// The base of every pane: the class library's dialog first, then the face. Everything but the tab
// name has its default here. All pointers are borrowed: the view owns the block, the host the record
// and the interfaces, the controller the engine handle.
class CConfigPort : public CDialog, public IConfigPort {
public:
    // The pane's dialog comes from a template laid out in code.
    CConfigPort(const plat::ui::DialogTemplate& dialog, int interfaceType);
    ~CConfigPort() override;

    // The pane window as a child of the view (hidden until its tab is selected).
    bool CreatePane(CWnd* parent);

    void Initialize(INT_PTR engineHandle) override;
    void ShowValues() override {}
    int GetDependData(INT_PTR engineHandle, std::vector<BYTE>& bytes) override;
    int WriteSettings(INT_PTR engineHandle, WORD option) override;
    bool UpdatePortInfo(ConnectedPort* record, int flag) override;
    // Moves the pane window to (x, y) of its parent; width and height 0 keep the size.
    void MoveTo(int x, int y, int width, int height) override;
    void ShowPane(int showCommand) override;
    void SetPluginData(BYTE* block) override;
    void SetPortInfo(ConnectedPort* record) override { m_pPortInfo = record; }
    int GetInterfaceType() override { return m_nInterfaceType; }
    bool HasSettings() override { return false; }
    bool IsChanged() override { return false; }
    void SetConnectedInterface(int interfaceType) override { m_nConnectedInterface = interfaceType; }
    bool GetConfirmMessage(int& kind, int& messageId) override;
    void SetDeviceInfoManager(IDeviceInfoManager* manager) override { m_pDeviceInfo = manager; }
    void SetRequestApp(IRequestApp* requestApp) override;
    int StoreJsonValues(int) override { return 1; }
    int GetInfoLineCount() override { return 0; }
    int GetInfoLines(InfoLineTable*) override { return 0; }
    int ReadSettings() override { return 1; }
    int Reserved() override { return 1; }
    int WriteDependData() override { return 1; }

    // The engine's entries the pane calls with its handle (the view's; null: every engine call
    // gives -5002).
    void SetEngineCalls(const CSettingEngineCalls* calls) { m_pEngine = calls; }

    // The copy taken at SetPluginData and the handle kept at Initialize.
    const BYTE* SavedCopy() const { return m_abySaved; }
    INT_PTR EngineHandle() const { return m_nEngineHandle; }

protected:
    // Loads the pane's language section through the host's localizer (false when there is none or
    // the section family is missing) and applies its captions to the pane's controls.
    bool LoadLanguage(const std::u16string& section);
    // The tab name: STR id of the section when it has it, else the default.
    void TabNameOr(int strId, const char16_t* fallback, std::u16string& name) const;
    // Whether the model database has the key.
    bool ModelHas(const char* keyPath) const;
    // The decimal value of a model key, or fallback when it is absent.
    int ModelInt(const char* keyPath, int fallback) const;
    // IModelInfoManager::IsSupported (768): the printer keeps its settings as JSON device information.
    bool KeepsJsonSettings() const;
    // The engine's entries with the pane's handle; -5002 when the entry is not bound.
    int EngineReadParameters(IfParameters& record, int option) const;
    int EngineWriteUsbClass(BYTE usbClass) const;
    int EngineWriteSerialParameters(const IfParameters& record) const;
    // Shows or hides the controls of the given ids.
    void ShowControls(std::initializer_list<int> ids, bool show);
    // The text of a port-entry field for an edit.
    static std::u16string EntryText(const WCHAR* text, size_t size = QVC_TEXT);
    // The view's block by its fields (null before SetPluginData).
    InterfaceBlock* Block() const { return reinterpret_cast<InterfaceBlock*>(m_pPluginData); }
    // Whether the block differs from the copy taken when it was handed over, in any of its bytes.
    bool BlockDiffersFromSaved() const;
    // A line's value (truncated to its 255 characters).
    static void PutLineValue(InfoLine& line, const std::u16string& text);

    BYTE* m_pPluginData = nullptr;      // the view's current block
    BYTE m_abySaved[kBlockSize] = {};   // the block as it was handed over
    ConnectedPort* m_pPortInfo = nullptr;
    INT_PTR m_nEngineHandle = 0;
    CLangResMgr m_lang;
    int m_nInterfaceType = 0;
    int m_nConnectedInterface = 0;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IRequestApp* m_pRequestApp = nullptr;
    IModelInfoManager* m_pModelInfo = nullptr;
    ICommandLineInfo* m_pCommandLine = nullptr;
    const CSettingEngineCalls* m_pEngine = nullptr;
};

}   // namespace interfacepage
