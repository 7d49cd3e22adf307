// The entries of a language store: one text with its key and id, and the two kinds that carry
// combo-box item data and list-view column layout.
#pragma once

#include "platform/window/Messages.h"

#include <string>
#include <utility>

class CLangInfoBase {
public:
    CLangInfoBase() = default;
    CLangInfoBase(std::u16string key, int id, std::u16string text, int value = -1)
        : m_strKey(std::move(key)), m_nId(id), m_strText(std::move(text)), m_nValue(value)
    {}
    virtual ~CLangInfoBase() = default;
    CLangInfoBase(const CLangInfoBase&) = default;
    CLangInfoBase& operator=(const CLangInfoBase&) = default;

    // Whether the control of this entry, a child of window, takes this kind of entry.
    virtual bool IsTarget(HWND window) const;
    // Whether window's child with id m_nId has exactly the window class className.
    virtual bool IsControlOfClass(HWND window, const char16_t* className) const;

    std::u16string m_strKey;
    int m_nId = -1;
    std::u16string m_strText;
    int m_nValue = -1;
};

class CComboBoxResInfo : public CLangInfoBase {
public:
    using CLangInfoBase::CLangInfoBase;
    bool IsTarget(HWND window) const override;

    int m_nItemData = -1;   // the inherited m_nValue holds the group mask
};

class CListCtrlResInfo : public CLangInfoBase {
public:
    using CLangInfoBase::CLangInfoBase;
    bool IsTarget(HWND window) const override;

    int m_nColumn = -1;
    int m_nWidth = -1;    // -1 leaves the column's width as it is
    int m_nFormat = -1;   // 1 centre, 2 right, other values left
};
