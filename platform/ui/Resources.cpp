/*
 * Keeps dialog templates and strings in one process-wide store, keyed by module handle and then by
 * id, and answers lookups from it. Registration fills the store, and a lookup by id alone tries
 * the calling thread's resource module before the program's. A module handle is the base address
 * that dladdr reports, so code and its resources meet under the same key. One mutex guards the
 * maps, but the pointers a lookup returns are read after it is released. The rest turns dialog
 * units into pixels and control kinds into window classes and styles.
 */
#include "platform/ui/Resources.h"

#include "platform/window/Window.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace plat::ui {

namespace detail {

// std::map keeps its nodes in place as it grows, which the pointers returned by findDialogIn and
// findStringIn depend on.
struct ModuleResources {
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, std::u16string> strings;
};

struct ResourceStore {
    std::mutex m;
    std::map<HINSTANCE, ModuleResources> modules;
};

}   // namespace detail

using detail::ResourceStore;

// One per process, as the window registry.
__attribute__((visibility("default"))) ResourceStore& store()
{
    // Created on first use, so registrations from static initialisers work in whatever order they
    // run; never deleted, so lookups still work while static objects are destroyed.
    static ResourceStore* s = new ResourceStore;
    return *s;
}

namespace {

// Null stands for the program's module, so a new thread starts there whatever other threads have
// set.
thread_local HINSTANCE t_resourceModule = nullptr;

struct BaseUnits {
    int pointSize;
    LONG x;
    LONG y;
};
// Average character width and height of the dialog font at 96 pixels per inch.
constexpr BaseUnits kBaseUnits[] = {{6, 5, 11},  {7, 5, 12},  {8, 6, 13},   {9, 7, 15},  {10, 7, 16},
                                    {11, 8, 18}, {12, 9, 20}, {14, 10, 23}, {16, 12, 26}};

}   // namespace

// Sizes in the table come from it exactly; others are estimated in proportion and rounded, never
// below 1. 13 points gives (39 + 2) / 4 = 10 wide and (169 + 4) / 8 = 21 high.
SIZE dialogBaseUnits(int pointSize)
{
    for (const auto& b : kBaseUnits)
        if (b.pointSize == pointSize) return SIZE{b.x, b.y};
    int p = std::max(pointSize, 1);
    return SIZE{std::max((p * 3 + 2) / 4, 1), std::max((p * 13 + 4) / 8, 1)};
}

// Converts the four edges, not a width and height, each rounded toward zero. At 8 points (6 by
// 13), left 7 and right 57 become 10 and 85, top 7 and bottom 21 become 11 and 34. The product is
// taken in 64 bits so that large coordinates do not overflow before the division.
RECT dialogUnitsToPixels(const RECT& du, int pointSize)
{
    SIZE b = dialogBaseUnits(pointSize);
    auto mx = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * b.cx) / 4); };
    auto my = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * b.cy) / 8); };
    return RECT{mx(du.left), my(du.top), mx(du.right), my(du.bottom)};
}

int dialogFontSize(HWND dialog)
{
    // Zero or less counts as no size stored and gives the default of 8.
    LONG_PTR size = GetWindowLongPtrW(dialog, -1001);
    return size > 0 ? static_cast<int>(size) : 8;
}

// Several kinds share a class: the four button kinds differ only by the style that
// defaultStyleOfKind adds. Null means the kind has no class here, as for Custom, whose class name
// is in the template item.
const char16_t* classOfKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Picture: return WC_STATICW;
    case ControlKind::Edit: return WC_EDITW;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox: return WC_BUTTONW;
    case ControlKind::ComboBox: return WC_COMBOBOXW;
    case ControlKind::ListBox: return WC_LISTBOXW;
    case ControlKind::ListView: return WC_LISTVIEWW;
    case ControlKind::TreeView: return WC_TREEVIEWW;
    case ControlKind::IpAddress: return WC_IPADDRESSW;
    case ControlKind::Progress: return PROGRESS_CLASSW;
    case ControlKind::Slider: return TRACKBAR_CLASSW;
    case ControlKind::UpDown: return UPDOWN_CLASSW;
    case ControlKind::Tab: return WC_TABCONTROLW;
    case ControlKind::DatePicker: return DATETIMEPICK_CLASSW;
    case ControlKind::Animation: return ANIMATE_CLASSW;
    case ControlKind::StatusBar: return STATUSCLASSNAMEW;
    case ControlKind::MonthCalendar: return MONTHCAL_CLASSW;
    case ControlKind::Splitter: return WC_SPLITTERW;
    case ControlKind::Dialog: return WC_DIALOGW;
    default: return nullptr;
    }
}

// WS_CHILD and WS_VISIBLE are not part of these styles, so whoever creates the control must add
// them. Radio buttons get no WS_TABSTOP, unlike check boxes and push buttons.
DWORD defaultStyleOfKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static: return SS_LEFT;
    case ControlKind::Picture: return SS_BITMAP;
    case ControlKind::Edit: return ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    case ControlKind::PushButton: return BS_PUSHBUTTON | WS_TABSTOP;
    case ControlKind::CheckBox: return BS_AUTOCHECKBOX | WS_TABSTOP;
    case ControlKind::RadioButton: return BS_AUTORADIOBUTTON;
    case ControlKind::GroupBox: return BS_GROUPBOX;
    case ControlKind::ComboBox: return CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    case ControlKind::ListBox: return LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    case ControlKind::ListView: return LVS_REPORT | WS_BORDER | WS_TABSTOP;
    case ControlKind::TreeView:
        return TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP;
    case ControlKind::IpAddress: return WS_TABSTOP;
    case ControlKind::Progress: return WS_BORDER;
    case ControlKind::Slider: return TBS_AUTOTICKS | WS_TABSTOP;
    case ControlKind::UpDown: return UDS_ARROWKEYS;
    case ControlKind::Tab: return WS_TABSTOP;
    case ControlKind::DatePicker: return DTS_SHORTDATEFORMAT | WS_TABSTOP;
    case ControlKind::Animation: return ACS_CENTER | ACS_TRANSPARENT;
    default: return 0;
    }
}

// Every address inside one module gives the same base, which makes it usable as the store's key.
// An address that belongs to no loaded module falls back to the program.
HINSTANCE moduleOfAddress(const void* address)
{
    Dl_info info{};
    if (address && dladdr(address, &info) && info.dli_fbase) return static_cast<HINSTANCE>(info.dli_fbase);
    return programModule();
}

__attribute__((visibility("default"))) HINSTANCE programModule()
{
    // Worked out once; later calls return the same handle, so the program's key cannot change
    // after resources are registered under it.
    static HINSTANCE program = [] {
        // The program headers of the executable lie inside its own mapping.
        Dl_info info{};
        auto* phdr = reinterpret_cast<const void*>(getauxval(AT_PHDR));
        if (phdr && dladdr(phdr, &info) && info.dli_fbase) return static_cast<HINSTANCE>(info.dli_fbase);
        // A fixed non-null value if the lookup fails: LoadStringW reads a null module as "search
        // the current module, then the program".
        return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    }();
    return program;
}

// The thread's resource module, one per process as the store.
__attribute__((visibility("default"))) HINSTANCE resourceModule()
{
    return t_resourceModule ? t_resourceModule : programModule();
}
__attribute__((visibility("default"))) void setResourceModule(HINSTANCE module) { t_resourceModule = module; }

void registerDialog(HINSTANCE module, DialogTemplate dialog)
{
    auto& s = store();
    std::lock_guard lk(s.m);
    // The id is taken out before the template is moved from. Registering an id again replaces the
    // template in place, so pointers already handed out then show the new contents.
    UINT id = dialog.id;
    s.modules[module].dialogs[id] = std::move(dialog);
}

void registerString(HINSTANCE module, UINT id, std::u16string text)
{
    auto& s = store();
    std::lock_guard lk(s.m);
    s.modules[module].strings[id] = std::move(text);
}

void registerStrings(HINSTANCE module, std::initializer_list<std::pair<UINT, std::u16string>> strings)
{
    // Each call takes the store's lock itself; the mutex is not recursive, so it must not be held
    // here.
    for (const auto& [id, text] : strings) registerString(module, id, text);
}

ResourceRegistration::ResourceRegistration(HINSTANCE module, std::initializer_list<DialogTemplate> dialogs,
                                           std::initializer_list<std::pair<UINT, std::u16string>> strings)
{
    // Elements of an initializer list are const, so each template is copied. Nothing is
    // unregistered when the object is destroyed.
    for (const auto& d : dialogs) registerDialog(module, d);
    registerStrings(module, strings);
}

// Entries are never removed, so the pointers handed out stay valid.
const DialogTemplate* findDialogIn(HINSTANCE module, UINT id)
{
    auto& s = store();
    std::lock_guard lk(s.m);
    // Searched with find, not operator[], so that asking for an unknown module does not add an
    // empty one.
    auto m = s.modules.find(module);
    if (m == s.modules.end()) return nullptr;
    auto d = m->second.dialogs.find(id);
    return d == m->second.dialogs.end() ? nullptr : &d->second;
}

const std::u16string* findStringIn(HINSTANCE module, UINT id)
{
    auto& s = store();
    std::lock_guard lk(s.m);
    auto m = s.modules.find(module);
    if (m == s.modules.end()) return nullptr;
    auto t = m->second.strings.find(id);
    return t == m->second.strings.end() ? nullptr : &t->second;
}

const DialogTemplate* findDialog(UINT id)
{
    // Only a missing id falls through to the program, so a plug-in's template hides the program's
    // with the same id.
    if (const DialogTemplate* d = findDialogIn(resourceModule(), id)) return d;
    return findDialogIn(programModule(), id);
}

const std::u16string* findString(UINT id)
{
    if (const std::u16string* t = findStringIn(resourceModule(), id)) return t;
    return findStringIn(programModule(), id);
}

}   // namespace plat::ui

// A given module is searched alone; null searches the current module and then the program.
// maxCount includes the terminator: "Cancel" with maxCount 5 stores "Canc" and returns 4. When the
// string is not found the buffer is left untouched.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int maxCount)
{
    const std::u16string* t = module ? plat::ui::findStringIn(module, id) : plat::ui::findString(id);
    if (!t || !buffer || maxCount <= 0) return 0;
    size_t n = std::min<size_t>(t->size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, t->data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<int>(n);
}

HINSTANCE AfxGetResourceHandle() { return plat::ui::resourceModule(); }
// Null returns the thread to the program's module.
void AfxSetResourceHandle(HINSTANCE module) { plat::ui::setResourceModule(module); }
HINSTANCE AfxGetInstanceHandle() { return plat::ui::programModule(); }
