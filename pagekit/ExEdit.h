// The framework's edit control: a character filter chosen by an input mask, a text-length window
// and a numeric range that the text is forced into when the edit loses the focus. Invalid text is
// shown in red; the page's own check (IsInputValid) decides whether it may be sent.
#pragma once

#include "platform/ui/Ctrl.h"

#include <cstdint>

// Input mask bits. kExEditNoFilter (exactly) turns the filter off; any other value filters.
enum : DWORD {
    kExEditDigits = 0x01,
    kExEditUpper = 0x02,
    kExEditLower = 0x04,
    kExEditMinus = 0x08,        // one minus sign, as the first character only
    kExEditPrintable = 0x10,    // decides alone, before every bit below it
    kExEditDigitsOnly = 0x20,   // decides before 0x01-0x08 and 0x80
    kExEditComma = 0x80,
    kExEditCtrlA = 0x10000,   // select all
    kExEditCtrlC = 0x20000,   // copy
    kExEditCtrlX = 0x40000,   // cut
    kExEditCtrlV = 0x80000,   // paste, through the filtered paste
    kExEditNoFilter = 0xffff,
};

class CExEdit : public CEdit {
public:
    CExEdit();
    ~CExEdit() override;

    // -1 means no limit; a maximum other than -1 becomes the text limit at once.
    virtual void SetLengthLimit(int minLength, int maxLength);
    // In force when the bounds differ; also sets the text limit to the longer bound's text.
    virtual void SetRange(std::int64_t minimum, std::int64_t maximum);
    virtual void ClampToRange();
    virtual void SetInputFlags(DWORD mask);
    // The length window only; derived edits add their content checks after this one.
    virtual BOOL IsInputValid();

    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next) override;
    virtual void OnPaste();
    // The reflected colour request: null leaves it to the parent.
    virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    virtual BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags);
    virtual BOOL FilterDigitOrMinus(UINT ch);
    virtual BOOL FilterUpperCase(UINT ch);
    virtual BOOL FilterLowerCase(UINT ch);
    // Whether the filter lets every byte of a narrow text through (an empty text passes).
    virtual BOOL IsTextAccepted(const char* text);

    std::int64_t m_llRangeMin = 0;
    std::int64_t m_llRangeMax = 0;
    int m_nMinLength = -1;
    int m_nMaxLength = -1;
    DWORD m_dwInputMask = kExEditNoFilter;
    BYTE m_bCtrlDown = 0;

protected:
    HBRUSH m_hBackBrush = nullptr;
};

// The kinds of colour request that CtlColor receives: the message number minus WM_CTLCOLORMSGBOX.
constexpr UINT kCtlColorEdit = WM_CTLCOLOREDIT - WM_CTLCOLORMSGBOX;
constexpr UINT kCtlColorStatic = WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX;
