// Puts the texts of a language store into a window's controls by control id: captions, combo-box
// items with their item data, and list-view columns. Each does nothing for a null window and
// reports nothing; a control that is missing or of another class is skipped.
#pragma once

#include "pagekit/LangResMgr.h"
#include "platform/window/Messages.h"

// Every caption entry whose control exists becomes that control's window text (any class).
void ApplyCaptions(const CLangResMgr& store, HWND window);
// Adds combo items in file order, without emptying the combo boxes first. controlId -1 means
// every control; groupMask 0 means every item, otherwise an item qualifies when all the mask's
// bits are set in its group mask (an item without one belongs to every group).
void FillComboBoxesOf(const CLangResMgr& store, HWND window, int controlId = -1, int groupMask = 0);
inline void FillComboBoxes(const CLangResMgr& store, HWND window) { FillComboBoxesOf(store, window, -1, 0); }
// Sets the text and alignment (and width, unless -1) of each listed column, or inserts the column
// when the list view does not have it yet.
void SetListColumns(const CLangResMgr& store, HWND window);

// The list-view justification of a language file's alignment code: 1 centre, 2 right, else left.
int ListColumnAlignment(int code);
