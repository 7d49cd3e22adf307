// Menus made by the program: a store of menus by handle, each a list of commands, separators and
// popups. A menu bar belongs to the window SetMenu gave it to; changes to any menu of its tree tell
// that window's observer. System menu handles (odd values) are the windows' command lists.
#include "platform/window/WindowInternal.h"

#include <algorithm>
#include <map>
#include <mutex>

using namespace plat::win;
using namespace plat::win::detail;

namespace {

struct MenuStore {
    std::mutex m;
    std::map<std::uintptr_t, MenuContents> menus;
    std::uintptr_t next = 0x70000;   // even: odd handles are system menus
};

MenuStore& store()
{
    static MenuStore* s = new MenuStore;
    return *s;
}

std::uintptr_t key(HMENU h) { return reinterpret_cast<std::uintptr_t>(h); }
bool isSystem(HMENU h) { return key(h) & 1; }

HMENU make(bool popup)
{
    auto& s = store();
    std::lock_guard lk(s.m);
    s.next += 2;
    s.menus[s.next].popup = popup;
    return reinterpret_cast<HMENU>(s.next);
}

// Under the store's lock: the menu, or null.
MenuContents* lookup(HMENU h)
{
    auto it = store().menus.find(key(h));
    return it == store().menus.end() ? nullptr : &it->second;
}

bool contains(HMENU root, HMENU wanted, int depth = 0)
{
    if (root == wanted) return true;
    const MenuContents* c = lookup(root);
    if (!c || depth > 16) return false;
    for (const auto& i : c->items)
        if (i.popup && contains(i.popup, wanted, depth + 1)) return true;
    return false;
}

// The item by position, or by command in the menu and its popups.
MenuItem* locate(HMENU h, UINT item, UINT flags, int depth = 0)
{
    MenuContents* c = lookup(h);
    if (!c || depth > 16) return nullptr;
    if (flags & MF_BYPOSITION) return item < c->items.size() ? &c->items[item] : nullptr;
    for (auto& i : c->items) {
        if (!i.popup && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
        if (i.popup)
            if (MenuItem* in = locate(i.popup, item, flags, depth + 1)) return in;
    }
    return nullptr;
}

MenuItem itemOf(UINT flags, UINT_PTR item, LPCWSTR text)
{
    MenuItem m;
    m.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        m.popup = reinterpret_cast<HMENU>(item);
    else
        m.id = static_cast<UINT>(item);
    if (text && !(flags & MF_SEPARATOR)) m.text = text;
    return m;
}

// Tells the windows whose bar holds the menu that it changed.
void changed(HMENU h)
{
    std::vector<HWND> owners;
    for (HWND w : topLevelWindows()) {
        HMENU bar = GetMenu(w);
        if (!bar) continue;
        std::lock_guard lk(store().m);
        if (contains(bar, h)) owners.push_back(w);
    }
    for (HWND w : owners) notifyChange(w, Change::State);
}

}   // namespace

namespace plat::win {

bool isMenu(HMENU menu)
{
    std::lock_guard lk(store().m);
    return lookup(menu) != nullptr;
}

MenuContents menuContents(HMENU menu)
{
    std::lock_guard lk(store().m);
    const MenuContents* c = lookup(menu);
    return c ? *c : MenuContents{};
}

bool findMenuCommand(HMENU menu, UINT id, MenuItem* found)
{
    std::lock_guard lk(store().m);
    const MenuItem* i = locate(menu, id, MF_BYCOMMAND);
    if (i && found) *found = *i;
    return i != nullptr;
}

}   // namespace plat::win

HMENU CreateMenu() { return make(false); }
HMENU CreatePopupMenu() { return make(true); }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text)
{
    {
        std::lock_guard lk(store().m);
        MenuContents* c = lookup(menu);
        if (!c) return FALSE;
        if ((flags & MF_POPUP) && !lookup(reinterpret_cast<HMENU>(item))) return FALSE;
        c->items.push_back(itemOf(flags, item, text));
    }
    changed(menu);
    return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text)
{
    {
        std::lock_guard lk(store().m);
        MenuItem* i = locate(menu, position, flags);
        if (!i) return FALSE;
        *i = itemOf(flags, item, text);
    }
    changed(menu);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    DWORD old;
    {
        std::lock_guard lk(store().m);
        MenuItem* i = locate(menu, item, check);
        if (!i) return static_cast<DWORD>(-1);
        old = i->flags & MF_CHECKED;
        i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    }
    changed(menu);
    return old;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    UINT old;
    {
        std::lock_guard lk(store().m);
        MenuItem* i = locate(menu, item, enable);
        if (!i) return static_cast<UINT>(-1);
        old = i->flags & (MF_GRAYED | MF_DISABLED);
        i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    }
    changed(menu);
    return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    {
        std::lock_guard lk(store().m);
        if (flags & MF_BYPOSITION) {
            MenuContents* c = lookup(menu);
            if (!c || first > last || last >= c->items.size() || check < first || check > last) return FALSE;
            for (UINT k = first; k <= last; ++k) {
                auto& i = c->items[k];
                i.flags = (i.flags & ~MF_CHECKED) | (k == check ? (MF_CHECKED | MFT_RADIOCHECK) : 0);
            }
        } else {
            if (check < first || check > last || !locate(menu, check, MF_BYCOMMAND)) return FALSE;
            for (UINT id = first; id <= last; ++id)
                if (MenuItem* i = locate(menu, id, MF_BYCOMMAND))
                    i->flags = (i->flags & ~MF_CHECKED) | (id == check ? (MF_CHECKED | MFT_RADIOCHECK) : 0);
        }
    }
    changed(menu);
    return TRUE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard lk(store().m);
    const MenuItem* i = locate(menu, item, flags);
    if (!i) return static_cast<UINT>(-1);
    UINT state = i->flags & ~MF_POPUP;
    if (i->popup) {
        const MenuContents* c = lookup(i->popup);
        state = (state & 0xFF) | (static_cast<UINT>(c ? c->items.size() : 0) << 8) | MF_POPUP;
    }
    return state;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    std::lock_guard lk(store().m);
    const MenuContents* c = lookup(menu);
    if (!c || position < 0 || position >= static_cast<int>(c->items.size())) return nullptr;
    return c->items[static_cast<size_t>(position)].popup;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    std::lock_guard lk(store().m);
    const MenuContents* c = lookup(menu);
    if (!c || position < 0 || position >= static_cast<int>(c->items.size())) return static_cast<UINT>(-1);
    const MenuItem& i = c->items[static_cast<size_t>(position)];
    return i.popup ? static_cast<UINT>(-1) : i.id;
}

BOOL IsMenu(HMENU menu) { return isMenu(menu) ? TRUE : FALSE; }

BOOL DrawMenuBar(HWND hwnd)
{
    if (!GetMenu(hwnd)) return FALSE;
    notifyChange(hwnd, Change::State);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    if (isSystem(menu)) return removeSystemMenuItem(menu, item, flags);
    {
        std::lock_guard lk(store().m);
        MenuContents* c = lookup(menu);
        MenuItem* i = locate(menu, item, flags);
        if (!c || !i) return FALSE;
        // By command the item may lie in a popup: remove it from the list that holds it.
        for (auto& [k, list] : store().menus) {
            auto it = std::find_if(list.items.begin(), list.items.end(), [&](const MenuItem& m) { return &m == i; });
            if (it != list.items.end()) {
                list.items.erase(it);
                break;
            }
        }
    }
    changed(menu);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    if (isSystem(menu)) return removeSystemMenuItem(menu, item, flags);
    HMENU popup = nullptr;
    {
        std::lock_guard lk(store().m);
        if (MenuItem* i = locate(menu, item, flags)) popup = i->popup;
    }
    if (!RemoveMenu(menu, item, flags)) return FALSE;
    if (popup) DestroyMenu(popup);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    if (isSystem(menu)) return systemMenuItemCount(menu);
    std::lock_guard lk(store().m);
    const MenuContents* c = lookup(menu);
    return c ? static_cast<int>(c->items.size()) : -1;
}

BOOL DestroyMenu(HMENU menu)
{
    if (isSystem(menu)) return TRUE;
    std::vector<HMENU> popups;
    {
        std::lock_guard lk(store().m);
        MenuContents* c = lookup(menu);
        if (!c) return FALSE;
        for (const auto& i : c->items)
            if (i.popup) popups.push_back(i.popup);
        store().menus.erase(key(menu));
    }
    for (HMENU p : popups) DestroyMenu(p);
    return TRUE;
}
