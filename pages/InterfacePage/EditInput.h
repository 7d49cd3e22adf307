// The filtered edit of the interface page's Bluetooth input dialog: its input mode decides which
// typed characters reach the edit.
#pragma once

#include "platform/ui/Ctrl.h"

namespace interfacepage {

// Input modes; any other value lets every character through.
constexpr int kInputHexDigits = 1;       // 0-9, A-F (a-f turned into upper case), backspace
constexpr int kInputPrintableText = 2;   // codes 32 to 126 but the double quote, backspace

// Whether a typed character is taken in the mode; may change it (upper-casing).
bool FilterInputChar(int mode, UINT& ch);

class CEditInput : public CEdit {
public:
    CEditInput();

    // Set by the owning dialog, with the text limit, before the edit is shown.
    void SetInputMode(int mode) { m_nInputMode = mode; }
    int GetInputMode() const { return m_nInputMode; }

    // Accept (true, with the character as it is to be inserted) or reject.
    virtual bool FilterChar(UINT& ch) const { return FilterInputChar(m_nInputMode, ch); }

private:
    int m_nInputMode = 0;
};

}   // namespace interfacepage
