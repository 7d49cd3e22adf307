// The styles of the controls the pages' templates lay out, so that each kind looks and works alike
// on every page and in every dialog.
#pragma once

#include "platform/ui/CommCtrl.h"

namespace netpages::style {

constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;   // a drop-down list
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kNumber = kEdit | ES_NUMBER;
constexpr DWORD kReadOnly = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

}   // namespace netpages::style
