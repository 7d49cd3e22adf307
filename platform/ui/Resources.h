// Resources as data: dialog templates and string tables, registered per module (each program and
// each plug-in library registers its own), looked up in the current resource module first and then
// in the program's.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/ui/ControlState.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace plat::ui {

// One control of a dialog template. Its window style is the kind's usual style, plus `style`,
// minus `notStyle` (the resource-script "NOT WS_VISIBLE"), always with WS_CHILD.
struct DialogItem {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Static;
    std::u16string caption;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    DWORD style = 0;
    DWORD notStyle = 0;
    DWORD exStyle = 0;
    std::u16string className{};   // for ControlKind::Custom
};

struct DialogTemplate {
    UINT id = 0;
    std::u16string caption;
    std::u16string fontName = u"Sans";
    int pointSize = 8;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    DWORD exStyle = 0;
    std::vector<DialogItem> items;
};

// The average character width and the height of the dialog font of a point size: the dialog base
// units. Fixed per size so that layouts are the same on every machine.
SIZE dialogBaseUnits(int pointSize);
// Dialog units to pixels: x * baseX / 4, y * baseY / 8, as the documented rule.
RECT dialogUnitsToPixels(const RECT& du, int pointSize);
// The point size of the template a dialog window was made from (8 for other windows); a
// presentation lays out with it.
int dialogFontSize(HWND dialog);
// The window class and default style of a kind of control.
const char16_t* classOfKind(ControlKind kind);
DWORD defaultStyleOfKind(ControlKind kind);

// ---- Modules ----
// The module (program or shared library) that contains the given address; the program when null.
HINSTANCE moduleOfAddress(const void* address);
// The module whose code calls this (each module gets its own copy of this inline function).
inline HINSTANCE thisModule()
{
    static const char anchor = 0;
    return moduleOfAddress(&anchor);
}

// ---- Registration ----
void registerDialog(HINSTANCE module, DialogTemplate dialog);
void registerStrings(HINSTANCE module, std::initializer_list<std::pair<UINT, std::u16string>> strings);
void registerString(HINSTANCE module, UINT id, std::u16string text);
// Registers at static initialisation: static plat::ui::ResourceRegistration reg(thisModule(), {...}).
struct ResourceRegistration {
    ResourceRegistration(HINSTANCE module, std::initializer_list<DialogTemplate> dialogs,
                         std::initializer_list<std::pair<UINT, std::u16string>> strings = {});
};

// ---- Lookup (current resource module, then the program) ----
const DialogTemplate* findDialog(UINT id);
const DialogTemplate* findDialogIn(HINSTANCE module, UINT id);
const std::u16string* findString(UINT id);
const std::u16string* findStringIn(HINSTANCE module, UINT id);

// The program's module and the current resource module of the calling thread.
HINSTANCE programModule();
HINSTANCE resourceModule();
void setResourceModule(HINSTANCE module);

// Switches the calling thread's resource module for a scope (the class library's module state).
class ModuleStateScope {
public:
    explicit ModuleStateScope(HINSTANCE module) : m_previous(resourceModule()) { setResourceModule(module); }
    ~ModuleStateScope() { setResourceModule(m_previous); }
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;

private:
    HINSTANCE m_previous;
};

}   // namespace plat::ui

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int maxCount);
constexpr int MAKEINTRESOURCE_LIMIT = 0x10000;
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// The class library's names for the module state.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
struct AFX_MODULE_STATE {
    HINSTANCE module;
};
// Each module's own state (inline: one per module).
inline AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    static AFX_MODULE_STATE state{plat::ui::thisModule()};
    return &state;
}
#define POS_CONCAT2(a, b) a##b
#define POS_CONCAT(a, b) POS_CONCAT2(a, b)
#define AFX_MANAGE_STATE(p) plat::ui::ModuleStateScope POS_CONCAT(_afxModuleState, __LINE__)((p)->module)
