// The device-specific settings dialog (2000): the default screen layout, by display mode, and the
// default character set of one logical display, stored with the layout's rows and columns in the
// device's key, where Open reads them.
#pragma once

#include "graphicdisplay/CDispLayout.h"
#include "platform/ui/Afx.h"

#include <string>

namespace graphicdisplay {

enum : UINT { IDD_DISP_SETTING = 2000 };
enum : int {
    IDC_DISP_LAYOUT = 2001,
    IDC_DISP_MODE_LABEL = 2004,
    IDC_DISP_STANDARD = 2008,
    IDC_DISP_FIXED = 2009,
    IDC_DISP_LAYOUT_LABEL = 2012,
    IDC_DISP_CHARSET = 2014,
    IDC_DISP_CHARSET_LABEL = 2015,
};

class CDispSetting : public CDialog {
public:
    explicit CDispSetting(std::string deviceKey);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The layout chosen so far.
    LONG Layout() const { return m_layout.GetLayout(); }
    static std::string GetLayoutText(LONG number);
    static int GetModeButton(LONG number);

private:
    void OnModeChanged();
    void OnLayoutChanged();
    void LoadLayout();
    void LoadCharacterSets();
    void FillLayoutList(int mode);
    void ReadLayoutSelection();
    std::u16string comboText(int id) const;

    std::string m_deviceKey;
    CDispLayout m_layout;
    int m_mode = 0;
};

}   // namespace graphicdisplay
