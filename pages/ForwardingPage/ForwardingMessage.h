// The alert message of print forwarding: its edit, which keeps the message within the printer's
// 255 bytes of UTF-8, and the dialog in which the user chooses its print attributes (one bit per
// check box) and its position (an index of the position list: 0 top, 1 bottom).
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"

#include "platform/ui/Afx.h"
#include "platform/ui/Resources.h"

#include <string>

namespace forwardingpage {
constexpr UINT IDD_MESSAGE_ATTRIBUTE = 3000;
enum : int {
    IDC_ATTR_FRAME = 3001,
    IDC_ATTR_BOLD = 3002,   // bit 0; the boxes of bits 1 to 5 follow
    IDC_ATTR_LAST = 3007,
    IDC_POSITION_LABEL = 3008,
    IDC_POSITION = 3009,
};
constexpr int kMaxMessageBytes = 255;
inline constexpr char16_t kAttributeSection[] = u"QVI_PF_MSG_ATTR_DLG";
plat::ui::DialogTemplate AttributeTemplate();
// The bytes a character typed into a text takes in UTF-8: 1 to 3 for a character of the basic
// plane, 4 for the first half of a pair (the second half adds nothing).
int Utf8Bytes(UINT ch);
}   // namespace forwardingpage

class CEditForwardingMessage : public CExEdit {
public:
    CEditForwardingMessage();
    // The text in UTF-8 is 1 to 255 bytes long.
    BOOL IsInputValid() override;
    // Backspace passes; any other character only while the text's UTF-8 bytes with its own
    // (repeat times) stay within 255.
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
};

class CMessageAttributeDlg : public CDialog {
public:
    explicit CMessageAttributeDlg(CWnd* parent);

    // The host's language folder and language id (English when it has no file), section
    // "QVI_PF_MSG_ATTR_DLG"; false when no text can be had.
    bool OpenTexts(const std::u16string& folder, int langId);
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::u16string m_caption;
    DWORD m_attributes = 0;
    int m_position = 0;   // -1 when nothing is chosen

private:
    CLangResMgr m_texts;
};
