// The Bluetooth input dialog's rules without its window: which field a pane button edits (its
// caption, edit, input mode and length range), and the state of the edit and of OK as the user
// types. OK starts enabled whatever the first text; every later change enables it exactly while
// the length lies in the range. The text of the passkey field is a secret: nothing here traces it.
#pragma once

#include "pages/InterfacePage/EditInput.h"

#include <string>

namespace interfacepage {

struct BtInputField {
    int buttonId;
    int captionId;   // the label whose text is the dialog's caption
    int editId;      // the pane's edit that shows the value
    int mode;        // CEditInput's input mode
    int minLength, maxLength;
};
inline constexpr BtInputField kDeviceNameInput{5006, 5004, 5005, kInputPrintableText, 1, 31};
inline constexpr BtInputField kPasskeyInput{5009, 5007, 5008, kInputHexDigits, 4, 16};
// The field of an edit button; null for any other control.
const BtInputField* BtInputFieldOf(int buttonId);

class CBTInputRules {
public:
    // The dialog opens on the first text (a longer one is not cut) with OK enabled.
    CBTInputRules(const BtInputField& field, std::u16string first);
    ~CBTInputRules();
    CBTInputRules(const CBTInputRules&) = delete;
    CBTInputRules& operator=(const CBTInputRules&) = delete;

    // A typed character at the end: false when the mode refuses it or the text is at its limit.
    bool Type(UINT ch);
    // Backspace: the last character goes.
    void Backspace();
    // Any other change of the edit (a paste, a deletion): the whole new text.
    void Change(std::u16string text);

    bool OkEnabled() const { return m_ok; }
    const std::u16string& Text() const { return m_text; }

private:
    void Check();

    const BtInputField& m_field;
    std::u16string m_text;
    bool m_ok = true;
};

}   // namespace interfacepage
