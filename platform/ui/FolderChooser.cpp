/*
 * Chooses a folder in two phases. A zero-size popup lives just long enough for the program's
 * callback to store a starting folder as its window text; that text then goes into a request to
 * askFileDialog. The answer returns as a heap-allocated item, which the caller releases with
 * ILFree.
 */
#include "platform/ui/FolderChooser.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <string>

struct ITEMIDLIST {
    std::u16string path;
};

namespace {

constexpr const char16_t* kChooserClass = u"PosFolderChooser";

// The chooser's window while its callback runs: it keeps the folder the program selected.
LRESULT chooserProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == BFFM_SETSELECTIONW) {
        if (wp && lp) SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(lp));
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void registerChooser()
{
    // Window classes are registered once per process; later choosers reuse this one.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = chooserProc;
        wc.lpszClassName = kChooserClass;
        RegisterClassW(&wc);
    });
}

}   // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info)
{
    if (!info) return nullptr;
    registerChooser();
    HWND chooser = CreateWindowExW(0, kChooserClass, u"", WS_POPUP, 0, 0, 0, 0, info->hwndOwner, nullptr,
                                   nullptr, nullptr);
    if (info->lpfn) info->lpfn(chooser, BFFM_INITIALIZED, 0, info->lParam);
    plat::ui::FileDialogRequest r;
    r.open = true;
    r.folder = true;
    r.title = info->lpszTitle ? info->lpszTitle : u"";
    // Read before DestroyWindow, because the text goes with the window. It is empty when the
    // callback selected nothing.
    r.initialFolder = plat::win::windowText(chooser);
    DestroyWindow(chooser);
    // An owner that was already disabled is left alone, so it is not wrongly enabled afterwards.
    const bool ownerWasEnabled = info->hwndOwner && IsWindowEnabled(info->hwndOwner);
    if (ownerWasEnabled) EnableWindow(info->hwndOwner, FALSE);
    auto answer = plat::ui::askFileDialog(r);
    if (ownerWasEnabled) EnableWindow(info->hwndOwner, TRUE);
    if (!answer || answer->empty()) return nullptr;
    if ((info->ulFlags & BIF_RETURNONLYFSDIRS) && !plat::directoryExists(plat::toUtf8(*answer))) return nullptr;
    if (info->pszDisplayName) {
        // Trailing separators go first, so "C:\Temp\" gives "Temp" rather than an empty name. A
        // lone "/" is kept whole.
        std::u16string name = *answer;
        while (name.size() > 1 && (name.back() == u'/' || name.back() == u'\\')) name.pop_back();
        const size_t cut = name.find_last_of(u"/\\");
        if (cut != std::u16string::npos && cut + 1 < name.size()) name = name.substr(cut + 1);
        const size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::copy_n(name.data(), n, info->pszDisplayName);
        info->pszDisplayName[n] = 0;
    }
    return new ITEMIDLIST{*answer};
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST item, LPWSTR path)
{
    if (!item || !path) return FALSE;
    // A path that does not fit is refused, not cut short: with MAX_PATH at 260, 259 characters
    // pass and 260 fail. The buffer then holds an empty string.
    if (item->path.empty() || item->path.size() >= MAX_PATH) {
        path[0] = 0;
        return FALSE;
    }
    std::copy(item->path.begin(), item->path.end(), path);
    path[item->path.size()] = 0;
    return TRUE;
}

void ILFree(LPITEMIDLIST item) { delete item; }
