// The Bluetooth pane's input dialog (template 7007): one filtered edit, OK and Cancel. The caller
// sets the caption, the first text, the edit's input mode, the length range and the language
// store; OK takes the text. OK starts enabled whatever the first text; every later change of the
// text enables it exactly while its length lies in the range. A secret is shown masked, and the
// dialog's copy of it is wiped when the dialog goes.
#pragma once

#include "pages/InterfacePage/EditInput.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Afx.h"

#include <string>

namespace interfacepage {

constexpr UINT IDD_DLG_BT_INPUT = 7007;
constexpr int IDC_BT_INPUT = 5014;
inline constexpr char16_t kBtInputSection[] = u"IDD_DLG_BT_INPUT";
plat::ui::DialogTemplate BtInputTemplate();

enum class InputSecrecy { Plain, Secret };

class CBTInputDlg : public CDialog {
public:
    CBTInputDlg(const CLangResMgr& texts, CWnd* parent);
    ~CBTInputDlg() override;
    CBTInputDlg(const CBTInputDlg&) = delete;
    CBTInputDlg& operator=(const CBTInputDlg&) = delete;

    void SetCaption(std::u16string caption) { m_caption = std::move(caption); }
    void SetInitialText(std::u16string text);
    void SetInputMode(int mode, InputSecrecy secrecy = InputSecrecy::Plain);
    void SetLengthRange(int minLength, int maxLength);
    // The text taken by OK.
    const std::u16string& GetText() const { return m_text; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    CEditInput m_edit;

private:
    void OnTextChanged();

    const CLangResMgr& m_texts;
    std::u16string m_caption;
    std::u16string m_text;
    int m_mode = 0;
    InputSecrecy m_secrecy = InputSecrecy::Plain;
    int m_minLength = 0, m_maxLength = 0;
    bool m_ready = false;
};

}   // namespace interfacepage
