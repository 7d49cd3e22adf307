// Between the control procedures and the person's actions; not part of the public face.
#pragma once

#include "platform/ui/ControlState.h"
#include "platform/window/Window.h"

namespace plat::ui::detail {

LRESULT notifyCommand(HWND control, WORD code);
LRESULT notifyParent(HWND control, NMHDR* hdr, UINT code);
void changed(HWND hwnd);

// The actions behind UserInput.h, with the notifications a person's input causes.
bool comboChoose(HWND hwnd, int index);
bool listBoxChoose(HWND hwnd, int index);
bool listViewSetState(HWND hwnd, int item, UINT state, UINT mask);
bool treeSelect(HWND hwnd, HTREEITEM item, UINT action);
bool treeExpandByUser(HWND hwnd, HTREEITEM item, bool expand);
bool ipTypeField(HWND hwnd, int field, std::u16string_view text);
bool sliderDrag(HWND hwnd, int pos);
bool upDownSpin(HWND hwnd, int delta);
bool tabChoose(HWND hwnd, int index);
bool datePick(HWND hwnd, const SYSTEMTIME& time, bool none);

} // namespace plat::ui::detail
