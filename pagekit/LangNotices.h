// What a window shows when its language store could not open the wanted language.
#pragma once

#include <string_view>

inline constexpr std::u16string_view kLangNoticeClosing =
    u"Could not find the required files.\nClosing application.";
inline constexpr std::u16string_view kLangNoticeEnglish =
    u"Could not find the required files.\nDisplaying the screen in English.";

// The notice for a result of CLangResMgr::Open: -1 closing, 1 English, otherwise none (empty).
constexpr std::u16string_view LangOpenNotice(int openResult)
{
    return openResult == -1 ? kLangNoticeClosing
        : openResult == 1   ? kLangNoticeEnglish
                            : std::u16string_view();
}
