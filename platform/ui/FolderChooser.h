// The folder chooser: SHBrowseForFolderW shows a modal chooser of folders with a title, tells the
// program's callback BFFM_INITIALIZED with the chooser's window (where BFFM_SETSELECTIONW selects
// the folder to start in) and returns the chosen item, whose path SHGetPathFromIDListW gives. The
// answer comes from the file-dialog policy (MessageBox.h, a request with `folder` set): a script
// or test headless, a directory dialog on screen; nobody answering is Cancel.
#pragma once

#include "platform/window/Window.h"

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = LPITEMIDLIST;
using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;   // wParam TRUE: lParam is a path

struct BROWSEINFOW {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPWSTR pszDisplayName;   // at least MAX_PATH characters: the chosen folder's own name
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

// Null for Cancel. With BIF_RETURNONLYFSDIRS an answer that is not an existing folder is refused
// (null).
PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info);
#define SHBrowseForFolder SHBrowseForFolderW
// Copies the item's path (at most MAX_PATH characters with the terminator); FALSE for an item
// without one.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST item, LPWSTR path);
#define SHGetPathFromIDList SHGetPathFromIDListW
void ILFree(LPITEMIDLIST item);
