// The program's message box: the kinds of IMessageBox become box styles for MessageBoxW.
#pragma once

#include "utility/include/IMessageBox.h"

#include <string>

class CMessageBox : public IMessageBox {
public:
    int Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string* caption) override;

    void SetCaption(const std::u16string& caption) { m_strCaption = caption; }
    const std::u16string& GetCaption() const { return m_strCaption; }

    // The style a kind passes to the box; any other value passes unchanged.
    static UINT StyleOfKind(unsigned kind);

private:
    std::u16string m_strCaption;
};
