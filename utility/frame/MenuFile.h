// The menu file of a run mode: which pages exist, their grouping, names and looks. Building the
// list of entries, pruning empty headings and the entries' levels are kept apart from the tree
// control so that they run without windows.
#pragma once

#include "utility/frame/MenuDLLProc.h"

#include <functional>
#include <string>

// The file name for a run mode ("MENUITEM.DAT" for modes not in the table).
std::u16string GetMenuFileName(int runMode);

struct MenuSettings {
    std::u16string title;
    bool titleAddVersion = false;
    int indents[5] = {6, 12, 24, 24, 24};
    int itemHeight = -1;
    int itemWidth = -1;
    std::u16string backgroundBitmap;
    std::u16string selectedBitmap;
    std::u16string selectingBitmap;
    bool stretch = false;
    bool transparent = false;
    int defaultFontSize = -1;
    COLORREF defaultColor = 0;   // black unless all three components are given
    COLORREF selectedColor = 0;
};
MenuSettings ReadMenuSettings(const std::u16string& menuPath);

// What building the list asks of its surroundings.
struct MenuBuildHooks {
    // Loads the entry's plug-in (CMenuItem::LoadPlugin with the frame, the page pane and the block).
    std::function<bool(CMenuItem&)> loadPlugin;
    // The name of string id of the menu texts; empty when missing.
    std::function<std::u16string(int id)> menuText;
    // The progress bar's position.
    std::function<void(int position)> progress;
};

// Reads every "MENUITEM_" section in file order into shown (or hidden, for pages that decline
// to be listed), then prunes headings that lead to no page. False when the file has no sections.
bool BuildMenuItems(const std::u16string& menuPath, const MenuBuildHooks& hooks, MenuItemList& shown,
                    MenuItemList& hidden);
// Removes every heading none of whose children (directly or through sub-headings) can be selected.
void PruneEmptyGroups(MenuItemList& list);
bool HasSelectableDescendant(const MenuItemList& list, int parentId, size_t from, int depth = 0);
// Level of each entry: its parent's plus one (parents precede their children).
void ComputeItemLevels(MenuItemList& list);
// The id after the last underscore of a STRING value, or -1 when there is none.
int MenuStringId(const std::u16string& value);
