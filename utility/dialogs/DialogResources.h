// Resource numbers of the utility's own dialogs and their templates.
#pragma once

#include "platform/base/Types.h"

namespace utildlg {

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_COMM_STATE = 146;   // also the plain progress dialog
constexpr UINT IDD_SELECT_LANG = 153;
constexpr UINT IDD_WAITE = 193;

constexpr UINT IDR_SPLASH = 144;
constexpr UINT IDR_AVI_COMM = 148;
constexpr UINT IDR_AVI_COMM_MODE2 = 149;

constexpr int IDC_LANG_COMBO = 1000;
constexpr int IDC_COMM_ANIMATE = 1028;
constexpr int IDC_COMM_PROGRESS = 1029;
constexpr int IDC_WAITE_TEXT = 1071;
constexpr int IDC_ABOUT_ICON = 1100;
constexpr int IDC_ABOUT_NAME = 1101;
constexpr int IDC_ABOUT_VERSION = 1102;
constexpr int IDC_ABOUT_RIGHTS1 = 1103;
constexpr int IDC_ABOUT_RIGHTS2 = 1104;

// Registers the templates in the program's resources; repeating it does nothing.
void RegisterDialogResources();

}   // namespace utildlg
