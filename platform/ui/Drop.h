// Files dropped on a window: a window that accepts them (DragAcceptFiles, WS_EX_ACCEPTFILES) gets
// WM_DROPFILES with a drop handle in wParam; it reads the names with DragQueryFileW and gives the
// handle back with DragFinish. A person's drop comes through plat::ui::user::dropFiles (the screen
// presentation turns its drop events into it).
#pragma once

#include "platform/window/Window.h"

#include <string>
#include <vector>

struct HDROP__;
using HDROP = HDROP__*;

constexpr UINT WM_DROPFILES = 0x0233;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the length of that name without its terminator
// (buffer null), or the characters copied (at most size - 1, then a terminator); 0 out of range.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
#define DragQueryFile DragQueryFileW
// Whether the drop point lies in the client area; the point in client coordinates.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace plat::ui {
// The window a drop at hwnd goes to: hwnd or its nearest ancestor that accepts files; null when none.
HWND dropTarget(HWND hwnd);
// Drop handles not yet given back (a window that forgets DragFinish leaks them).
int openDrops();
}   // namespace plat::ui
