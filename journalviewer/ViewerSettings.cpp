#include "journalviewer/ViewerSettings.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <algorithm>

namespace journalviewer {

const std::array<const char*, kCustomizeCount> kCustomizeKeys = {
    "mFS_E_61_48",   "mFS_E_61_49",   "mFS_E_71",      "mFS_E_61_50_1", "mFS_E_61_50_2", "mFS_E_61_50_3",
    "mFS_E_61_50_4", "mFS_E_61_50_5", "mGS_E_6_3",     "mGS_E_6_5",     "mGS_E_6_6",     "mGS_E_6_7",
    "mGS_E_6_8",     "mGS_E_6_9",     "mGS_E_6_97",    "mGS_E_6_98",    "mGS_E_6_101",   "mGS_E_6_102",
    "mGS_E_6_103",   "mGS_E_6_104",   "mGS_E_6_105",   "mGS_E_6_111",   "mGS_E_6_112",   "mGS_E_6_117",
    "mGS_E_6_11",
};

namespace {

int defaultOf(std::string_view key)
{
    if (key.starts_with("mFS_E_61_50_")) return 48;
    if (key == "mGS_E_6_3") return 6;
    if (key == "mGS_E_6_117") return 1;
    return 0;
}

int indexOf(std::string_view key)
{
    for (int k = 0; k < kCustomizeCount; ++k)
        if (key == kCustomizeKeys[static_cast<size_t>(k)]) return k;
    return -1;
}

std::string readText(const std::string& file, const std::string& section, const char* key, const std::string& dflt)
{
    char buf[256] = {};
    GetPrivateProfileStringA(section.c_str(), key, dflt.c_str(), buf, sizeof buf, file.c_str());
    return buf;
}

int readInt(const std::string& file, const std::string& section, const std::string& key, int dflt)
{
    return static_cast<int>(GetPrivateProfileIntA(section.c_str(), key.c_str(), dflt, file.c_str()));
}

}   // namespace

ViewerSettings::ViewerSettings()
{
    for (int k = 0; k < kCustomizeCount; ++k) customize[static_cast<size_t>(k)] = defaultOf(kCustomizeKeys[static_cast<size_t>(k)]);
    scales.fill(2);
}

int ViewerSettings::value(std::string_view key) const
{
    int k = indexOf(key);
    return k < 0 ? 0 : customize[static_cast<size_t>(k)];
}

void ViewerSettings::setValue(std::string_view key, int v)
{
    if (int k = indexOf(key); k >= 0) customize[static_cast<size_t>(k)] = v;
}

std::string viewerSettingsFile() { return plat::joinPath(dataFolder(), "JournalViewer.ini"); }

ViewerSettings readViewerSettings(const std::string& file, const std::string& model)
{
    ViewerSettings s;
    s.topLogo = readInt(file, model, "TopLogo", 0);
    s.printerName = readText(file, model, "PrinterName", model);
    s.mainVersion = readText(file, model, "MainVersion", "");
    for (int k = 0; k < kCustomizeCount; ++k) {
        const char* key = kCustomizeKeys[static_cast<size_t>(k)];
        s.customize[static_cast<size_t>(k)] = readInt(file, model, key, defaultOf(key));
    }
    // The table holds 200 key-code bytes: a larger count is cut at it.
    s.keycodeSize = std::clamp(readInt(file, model, "nKeycodeSize", 0), 0, kMaxKeyCodes);
    for (int k = 0; k < s.keycodeSize; ++k)
        s.keys[static_cast<size_t>(k)] = static_cast<std::uint8_t>(readInt(file, model, "Key" + std::to_string(k), 0));
    for (int k = 0; k < s.keycodeSize / 2; ++k)
        s.scales[static_cast<size_t>(k)] =
            static_cast<std::uint8_t>(readInt(file, model, "Scale" + std::to_string(k), 2));
    s.kanjiIn = readInt(file, model, "Kanji_IN", 1) != 0;
    return s;
}

bool writeCloseSettings(const std::string& file, const std::string& model, const std::string& languageFontType,
                        bool kanjiIn)
{
    plat::createDirectories(plat::parentPath(file));
    bool ok = WritePrivateProfileStringA(model.c_str(), "Language", languageFontType.c_str(), file.c_str());
    ok = WritePrivateProfileStringA(model.c_str(), "Kanji_IN", kanjiIn ? "1" : "0", file.c_str()) && ok;
    return ok;
}

std::int32_t fontLanguageOf(std::string_view t)
{
    if (t.empty()) return 0;
    auto has = [&](std::string_view s) { return t.find(s) != std::string_view::npos; };
    if (has("KANJI JAPANESE")) return 1;
    if (has("TAIWAN BIG-5")) return 2;
    if (has("CHINA GB2312")) return 3;
    if (has("CHINA GB18030")) return 4;
    if (has("KOREA C-5601C")) return 5;
    if (has("THAI 3 PASS") || has("THAI 1 PASS") || has("Vietnamese")) return 6;
    return 0;
}

bool is203DpiOf(std::string_view model, std::string_view dpi)
{
    auto has = [&](std::string_view s) { return model.find(s) != std::string_view::npos; };
    if (has("QV-C46") || has("QV-Y8111") || has("QV-Y3111")) return dpi == "203";
    return dpi != "180";
}

void ApplyRenderSettings(RenderProfile& profile, const PrinterProfile& printer, std::string_view languageFontType,
                         bool useUpos)
{
    profile.useUpos = useUpos;
    profile.fontLanguage = fontLanguageOf(languageFontType);
    profile.is203Dpi = is203DpiOf(printer.model, printer.dpi);
    profile.isPaper58 = printer.paperWidth == "58";
}

const SetupBlock& setupBlock(char which)
{
    // Enter user setting mode, setting 3 (paper width), settings 111 and 112, leave.
    static const SetupBlock a = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03,
                                 0x02, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x6F, 0x01, 0x00, 0x1D, 0x28, 0x45, 0x04,
                                 0x00, 0x05, 0x70, 0x00, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    static const SetupBlock b = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03,
                                 0x02, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x6F, 0x00, 0x00, 0x1D, 0x28, 0x45, 0x04,
                                 0x00, 0x05, 0x70, 0x01, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    static const SetupBlock c = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03,
                                 0x06, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x6F, 0x00, 0x00, 0x1D, 0x28, 0x45, 0x04,
                                 0x00, 0x05, 0x70, 0x01, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    return which == 'A' ? a : which == 'B' ? b : c;
}

char paperSetup(const PrinterProfile& printer, ViewerSettings& settings, RenderProfile& profile)
{
    if (printer.paperWidth == "58" || settings.value("mGS_E_6_3") == 2 || profile.isPaper58) {
        profile.isPaper58 = true;
        settings.setValue("mGS_E_6_3", 2);
        return profile.isNarrow ? 'A' : 'B';
    }
    profile.isPaper58 = false;
    settings.setValue("mGS_E_6_3", 6);
    return 'C';
}

const LanguageRow& languageRow(UiLanguage language)
{
    static const LanguageRow rows[] = {
        {"", 0, false, "#MANK", Language::English},
        {"KANJI JAPANESE", 1, true, "#MJPN", Language::Japanese},
        {"CHINA GB18030", 4, false, "#MSC", Language::ChineseSimplified},
        {"TAIWAN BIG-5", 2, false, "#MTC", Language::ChineseTraditional},
        {"KOREA C-5601C", 5, false, "#MKOR", Language::Korean},
        {"THAI 3 PASS", 6, false, "#MSA+SC", Language::English},
    };
    return rows[static_cast<int>(language)];
}

UiLanguage firstLanguageOf(std::string_view t)
{
    auto has = [&](std::string_view s) { return !t.empty() && t.find(s) != std::string_view::npos; };
    if (has("KANJI JAPANESE")) return UiLanguage::Japanese;
    if (has("TAIWAN BIG-5")) return UiLanguage::ChineseTraditional;
    if (has("CHINA GB2312") || has("CHINA GB18030")) return UiLanguage::ChineseSimplified;
    if (has("KOREA C-5601C")) return UiLanguage::Korean;
    if (has("THAI 3 PASS") || has("THAI 1 PASS") || has("Vietnamese")) return UiLanguage::SouthAsia;
    return UiLanguage::English;
}

std::vector<std::uint8_t> fontBlock(UiLanguage language)
{
    static const std::uint8_t head[] = {0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43};
    static const std::uint8_t tail[] = {0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00};
    static const std::uint8_t southAsia[] = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D,
                                             0x28, 0x45, 0x04, 0x00, 0x61, 0x01, 0x01, 0x00, 0x1D,
                                             0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    const std::string code = languageRow(language).code;
    std::vector<std::uint8_t> b;
    b.reserve(64);
    for (std::uint8_t c : head) b.push_back(c);
    for (std::uint8_t c : {static_cast<std::uint8_t>(3 + code.size()), std::uint8_t{0}, std::uint8_t{0},
                           std::uint8_t{1}, std::uint8_t{0x80}})
        b.push_back(c);
    for (char c : code) b.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t c : tail) b.push_back(c);
    if (language == UiLanguage::SouthAsia)
        for (std::uint8_t c : southAsia) b.push_back(c);
    return b;
}

}   // namespace journalviewer
