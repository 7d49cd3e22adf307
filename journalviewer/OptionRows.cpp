/*
 * Turns the printer's reported values into the rows of the option form's list and saves the
 * settings as one section of a profile file. printerInformationRows is the centre: it calls the
 * text functions row by row, and some of these calls also change the settings or the render
 * profile it was handed. The paper text must be worked out before the paper flags are set at its
 * end, because the configured paper may replace the reported one on the way. writeOptionSettings
 * then saves the same settings, with the paper value and top-logo setting that building the list
 * left in them.
 */
#include "journalviewer/OptionRows.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <cstdio>

namespace journalviewer {

namespace {

// These constants are positions in the customize values, counted from 0; the notes behind them
// name the setting and the values that the code below tests.
constexpr size_t kPaperWidth = 8;   // mGS_E_6_3: 2 for 58 mm, 6 for 80 mm
constexpr size_t kNarrow = 24;      // mGS_E_6_11: 1 for the narrow columns
constexpr size_t kTopLogo = 0;      // mFS_E_61_48
constexpr size_t kTopMargin = 3;    // mFS_E_61_50_1: 49 reduces the top margin
constexpr size_t kBottomLogo = 1;   // mFS_E_61_49

// Captions of the list's rows by language (Japanese, both Chinese, Korean, English).
struct RowCaption {
    // The order must follow the Language enumeration, because rowCaption uses its number as the
    // index: English is 4, the last text.
    const char* texts[5];
};
// The enumerators index kRowCaptions, so a new row has to go into both at the same place.
enum Row { PrinterName, FirmwareVersion, FontLanguage, PaperColumns, PaperReduction, Graphic, TopLogo, BottomLogo };
constexpr RowCaption kRowCaptions[] = {
    {{"プリンター名", "打印机名称", "印表機名稱", "프린터 이름", "Printer Name"}},
    {{"ファームバージョン", "固件版本", "韌體版本", "펌웨어 버전", "Firmware Version"}},
    {{"搭載フォント", "语言", "語言", "언어", "Language"}},
    {{"用紙幅と印字桁数", "纸张宽度 - 列数", "紙張寬度 - 列數", "용지 너비 - 열 수", "Paper width - Number of columns"}},
    {{"用紙節約", "节约纸张", "節約紙張", "용지 절약", "Paper Reduction"}},
    {{"NVグラフィック イメージ", "NV 图形图像", "NV 圖形影像", "NV 그래픽 이미지", "NV Graphic Image"}},
    {{"トップロゴ", "上标记", "上標記", "상단 로고", "Top Logo"}},
    {{"ボトムロゴ", "下标记", "下標記", "하단 로고", "Bottom Logo"}},
};
std::string rowCaption(Row row, Language language)
{
    return kRowCaptions[row].texts[static_cast<int>(language)];
}

// The word is put straight behind the number, so the English one brings its own leading blank:
// "35桁" but "35 columns".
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
    // The name only has to contain this text. The branch returns before the configured paper is
    // looked at, so such a printer keeps its reported width and the profile stays untouched here.
    if (printerName.find("QV-C46VI") != std::string_view::npos) {
        if (values[kPaperWidth] == 2) return text(58, narrow ? 36 : 30, language);
        if (values[kPaperWidth] == 6) return text(80, narrow ? 48 : 42, language);
        return "-";
    }
    // The override is written back into the values, so the saved settings and the isPaper58 set at
    // the end of printerInformationRows agree with the text shown. Any other text, an empty one
    // included, leaves the reported width in force.
    if (configuredPaper == "58") {
        profile.isPaper58 = true;
        values[kPaperWidth] = 2;
    } else if (configuredPaper == "80") {
        profile.isPaper58 = false;
        values[kPaperWidth] = 6;
    }
    if (values[kPaperWidth] == 2) {
        // The narrow setting wins over the head: 42 columns at either density. Otherwise a 203 dpi
        // head gives 35, or 34 with 416 dots, and the other density gives 30.
        const int columns = narrow ? 42 : profile.is203Dpi ? (profile.uses416Dots ? 34 : 35) : 30;
        return text(58, columns, language);
    }
    // On 80 mm paper the narrow setting matters only at 203 dpi, where it gives 42 instead of 48;
    // the other density has 42 either way.
    if (values[kPaperWidth] == 6) return text(80, profile.is203Dpi ? (narrow ? 42 : 48) : 42, language);
    return "-";
}

// The margin value counts only while the logo is on: logo 0 gives setting 0 even with margin 49,
// logo 1 with margin 49 gives 2, and with another margin 1.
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

std::string graphicPath(const std::string& graphicsFolder, std::uint8_t key1, std::uint8_t key2,
                        std::string_view extension)
{
    // Each signed key takes at most four characters, as in "-128", so 37 remain for the extension;
    // snprintf would cut a longer one.
    char name[48];
    // The precision passes the extension's length, since a string_view need not end with a zero.
    // Keys from 128 up come out negative: 0x41 and 0xC8 with "bmp" give "65_-56.bmp".
    std::snprintf(name, sizeof name, "%d_%d.%.*s", static_cast<signed char>(key1), static_cast<signed char>(key2),
                  static_cast<int>(extension.size()), extension.data());
    return plat::joinPath(graphicsFolder, name);
}

std::vector<OptionRow> printerInformationRows(const PrinterTexts& texts, ViewerSettings& settings,
                                              const std::string& graphicsFolder, std::string_view configuredPaper,
                                              RenderProfile& profile, Language language)
{
    // A reference, so that a paper value changed by paperColumnsText lands in the caller's
    // settings.
    CustomizeValues& values = settings.customize;
    std::vector<OptionRow> rows;
    rows.push_back({rowCaption(PrinterName, language), {texts.printerName}});
    rows.push_back({rowCaption(FirmwareVersion, language), {texts.firmwareVersion}});
    rows.push_back({rowCaption(FontLanguage, language),
                    {texts.fontName.empty() ? "Alphanumeric" : "Alphanumeric / " + texts.fontName}});
    rows.push_back({rowCaption(PaperColumns, language),
                    {paperColumnsText(texts.printerName, configuredPaper, values, profile, language)}});
    bool reduced = false;
    // One value other than 0 among positions 16 to 20 is enough to show the paper reduction as ON.
    for (size_t k = 16; k <= 20; ++k) reduced = reduced || values[k] != 0;
    rows.push_back({rowCaption(PaperReduction, language), {reduced ? "ON" : "OFF"}});
    // keycodeSize counts key bytes, two per graphic, so a size of 4 gives two rows that use scales
    // 0 and 1. A single byte left over gives no row.
    for (int i = 0; i < settings.keycodeSize / 2; ++i) {
        const std::uint8_t k1 = settings.keys[static_cast<size_t>(2 * i)];
        const std::uint8_t k2 = settings.keys[static_cast<size_t>(2 * i + 1)];
        rows.push_back({rowCaption(Graphic, language),
                        {std::to_string(static_cast<signed char>(k1)) + " " + std::to_string(static_cast<signed char>(k2)),
                         graphicPath(graphicsFolder, k1, k2, "bmp"),
                         std::to_string(settings.scales[static_cast<size_t>(i)])}});
    }
    const TopLogoRow top = topLogoRow(values, language);
    settings.topLogo = top.setting;
    rows.push_back({rowCaption(TopLogo, language), {top.text}});
    rows.push_back({rowCaption(BottomLogo, language), {values[kBottomLogo] != 0 ? "ON" : "OFF"}});
    // Read only now, after the configured paper may have replaced the reported value.
    profile.isPaper58 = values[kPaperWidth] == 2;
    profile.isNarrow = values[kNarrow] == 1;
    return rows;
}

bool writeOptionSettings(const std::string& file, const std::string& model, const PrinterTexts& texts,
                         const ViewerSettings& settings)
{
    plat::createDirectories(plat::parentPath(file));
    const char* section = model.c_str();
    bool ok = true;
    auto put = [&](const std::string& key, const std::string& value) {
        // The write stands to the left of the && so that the remaining keys are still written
        // after one has failed; the result stays false from then on.
        ok = WritePrivateProfileStringA(section, key.c_str(), value.c_str(), file.c_str()) && ok;
    };
    put("TopLogo", std::to_string(settings.topLogo));
    put("PrinterName", texts.printerName);
    put("MainVersion", texts.firmwareVersion);
    put("Language", texts.fontName);
    for (size_t k = 0; k < kCustomizeKeys.size(); ++k) put(kCustomizeKeys[k], std::to_string(settings.customize[k]));
    put("nKeycodeSize", std::to_string(settings.keycodeSize));
    // Keys are stored as signed numbers, the form graphicPath uses in the picture names. A size of
    // 4 writes Key0 to Key3 and then Scale0 and Scale1.
    for (int j = 0; j < settings.keycodeSize; ++j)
        put("Key" + std::to_string(j), std::to_string(static_cast<signed char>(settings.keys[static_cast<size_t>(j)])));
    for (int k = 0; k < settings.keycodeSize / 2; ++k)
        put("Scale" + std::to_string(k), std::to_string(settings.scales[static_cast<size_t>(k)]));
    return ok;
}

}   // namespace journalviewer
