#include "journalviewer/OptionRows.h"

namespace journalviewer {

namespace {

constexpr size_t kPaperWidth = 8;   // mGS_E_6_3: 2 for 58 mm, 6 for 80 mm
constexpr size_t kNarrow = 24;      // mGS_E_6_11: 1 for the narrow columns
constexpr size_t kTopLogo = 0;      // mFS_E_61_48
constexpr size_t kTopMargin = 3;    // mFS_E_61_50_1: 49 reduces the top margin

const char* columnsWord(Language language)
{
    switch (language) {
    case Language::Japanese: return "桁";
    case Language::ChineseSimplified:
    case Language::ChineseTraditional: return "列";
    case Language::Korean: return "개 열";
    case Language::English: break;
    }
    return " columns";
}

std::string text(int mm, int columns, Language language)
{
    return std::to_string(mm) + "mm - " + std::to_string(columns) + columnsWord(language);
}

}   // namespace

std::string paperColumnsText(std::string_view printerName, std::string_view configuredPaper, CustomizeValues& values,
                             RenderProfile& profile, Language language)
{
    const bool narrow = values[kNarrow] == 1;
    if (printerName.find("QV-C46VI") != std::string_view::npos) {
        if (values[kPaperWidth] == 2) return text(58, narrow ? 36 : 30, language);
        if (values[kPaperWidth] == 6) return text(80, narrow ? 48 : 42, language);
        return "-";
    }
    if (configuredPaper == "58") {
        profile.isPaper58 = true;
        values[kPaperWidth] = 2;
    } else if (configuredPaper == "80") {
        profile.isPaper58 = false;
        values[kPaperWidth] = 6;
    }
    if (values[kPaperWidth] == 2) {
        const int columns = narrow ? 42 : profile.is203Dpi ? (profile.uses416Dots ? 34 : 35) : 30;
        return text(58, columns, language);
    }
    if (values[kPaperWidth] == 6) return text(80, profile.is203Dpi ? (narrow ? 42 : 48) : 42, language);
    return "-";
}

TopLogoRow topLogoRow(const CustomizeValues& values, Language language)
{
    if (values[kTopLogo] == 0) return {"OFF", 0};
    if (values[kTopMargin] != 49) return {"ON", 1};
    switch (language) {
    case Language::Japanese: return {"ON (上余白削減)", 2};
    case Language::ChineseSimplified: return {"ON（减小上边距）", 2};
    case Language::ChineseTraditional: return {"ON（減小上邊界）", 2};
    case Language::Korean: return {"ON(상단 여백 축소)", 2};
    case Language::English: break;
    }
    return {"ON (Top Margin Reduction)", 2};
}

}   // namespace journalviewer
