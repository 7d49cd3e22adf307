#include "posprinterlegacy/models/shared/LanguageCodePage.h"

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

namespace {

constexpr LONG kJapanese = 932;

constexpr struct {
    std::string_view name;
    LONG codePage;
} kLanguages[] = {{"KANJI JAPANESE", kJapanese}, {"CHINA GB2312", 936}, {"TAIWAN BIG-5", 950}, {"THAI 3 PASS", 874}};

}   // namespace

LONG LanguageCodePage(std::string_view language)
{
    const size_t end = language.find_last_not_of(' ');
    const std::string_view name = end == std::string_view::npos ? std::string_view() : language.substr(0, end + 1);
    for (const auto& l : kLanguages)
        if (name == l.name) return l.codePage;
    return kJapanese;
}

LONG ApplyLanguage(printerkit::CPtrBaseProperty& property, std::string_view language, const LanguageRule& rule)
{
    const LONG codePage = LanguageCodePage(language);
    property.ReplaceMultiByteCodePage(codePage);
    if (codePage == kJapanese && rule.japaneseFirmwareLevel != 0)
        property.SetPropertyNumber(pid::FirmwareVersion, rule.japaneseFirmwareLevel, -1, 1);
    return codePage;
}

}   // namespace posprinterlegacy
