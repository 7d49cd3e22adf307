/*
 * Decides whether an entry fits a control by comparing the control's window class name with the
 * one its entry type expects; the base type accepts none.
 */
#include "pagekit/LangInfoBase.h"

#include "platform/window/Window.h"

#include <string_view>

bool CLangInfoBase::IsTarget(HWND) const { return false; }

bool CLangInfoBase::IsControlOfClass(HWND window, const char16_t* className) const
{
    if (m_nId == -1 || !className || !*className || !window) return false;
    HWND control = GetDlgItem(window, m_nId);
    if (!control) return false;
    char16_t buffer[260] = {};
    int n = GetClassNameW(control, buffer, 260);
    if (n <= 0) return false;
    // The whole name must match, including case, so a control registered under a derived class
    // name is refused.
    return std::u16string_view(buffer, static_cast<size_t>(n)) == std::u16string_view(className);
}

bool CComboBoxResInfo::IsTarget(HWND window) const { return IsControlOfClass(window, u"ComboBox"); }

bool CListCtrlResInfo::IsTarget(HWND window) const { return IsControlOfClass(window, u"SysListView32"); }
