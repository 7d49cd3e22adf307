// The texts each user-interface language gives the forms (South Asia speaks English).
#pragma once

#include "journalviewer/ViewerSettings.h"

namespace journalviewer {

enum class Caption {
    ApplicationTitle,
    MainForm,
    FileItem,
    ExportTextFileItem,
    ExportBMPFileItem,
    PrintItem,
    ExitItem,
    ViewItem,
    RefreshItem,
    LanguageItem,
    EnglishItem,
    JapaneseItem,
    ChineseSimplifiedItem,
    ChineseTraditionalItem,
    OptionItem,
    ResultItem,
    HelpItem,
    AboutItem,
    DateColumn,
    TimeColumn,
    CouponColumn,
    AboutForm,
    AboutTitle,
    ResultForm,
    ExportCsvButton,
    OptionForm,
    OptionLabel,
    OptionLabel0,
    GetButton,
    UposCheckBox,
    SetFolder,
    FolderPrompt,
};
constexpr int kCaptionCount = 32;

// The text in UTF-8.
const char* caption(UiLanguage language, Caption which);

}   // namespace journalviewer
