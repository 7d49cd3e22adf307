#include "utility/services/MessageBox.h"

#include "platform/ui/MessageBox.h"

UINT CMessageBox::StyleOfKind(unsigned kind)
{
    struct Row {
        unsigned kind;
        UINT style;
    };
    static constexpr Row rows[] = {
        {msgbox::kInformation, MB_ICONINFORMATION | MB_OK},
        {msgbox::kInformation2, MB_ICONINFORMATION | MB_OK},
        {msgbox::kWarning, MB_ICONWARNING | MB_OK},
        {msgbox::kWarning2, MB_ICONWARNING | MB_OK},
        {msgbox::kQuestionYesNoCancel, MB_ICONQUESTION | MB_YESNOCANCEL},
        {msgbox::kQuestionYesNo, MB_ICONQUESTION | MB_YESNO},
        {msgbox::kInformationOkCancel, MB_ICONINFORMATION | MB_OKCANCEL},
    };
    for (const Row& row : rows)
        if (row.kind == kind) return row.style;
    return kind;
}

int CMessageBox::Show(HWND owner, unsigned kind, const std::u16string& text, const std::u16string* caption)
{
    return MessageBoxW(owner, text.c_str(), (caption ? *caption : m_strCaption).c_str(), StyleOfKind(kind));
}
