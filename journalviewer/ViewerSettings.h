// The viewer's own settings: "JournalViewer.ini" in the data folder, one section per printer model,
// and the renderer settings the main form derives from the profile and the ticked language.
#pragma once

#include "journalviewer/JournalStore.h"
#include "journalviewer/ReceiptRender.h"
#include "journalviewer/StartUp.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace journalviewer {

constexpr int kCustomizeCount = 25;
constexpr int kMaxKeyCodes = 200;

// The customize keys in the order they are stored.
extern const std::array<const char*, kCustomizeCount> kCustomizeKeys;

struct ViewerSettings {
    int topLogo = 0;
    std::string printerName;   // the model when the file has none
    std::string mainVersion;
    std::array<int, kCustomizeCount> customize{};
    int keycodeSize = 0;   // capped at the table's 200 bytes
    std::array<std::uint8_t, kMaxKeyCodes> keys{};
    std::array<std::uint8_t, kMaxKeyCodes / 2> scales{};
    bool kanjiIn = true;

    ViewerSettings();
    int value(std::string_view customizeKey) const;
    void setValue(std::string_view customizeKey, int v);
};

// <data folder>/JournalViewer.ini
std::string viewerSettingsFile();
// The model's section; the defaults for what the file lacks.
ViewerSettings readViewerSettings(const std::string& file, const std::string& model);
// What closing the main form keeps: the ticked language's font type and the Kanji box. Makes the
// data folder when missing; false when the file cannot be written.
bool writeCloseSettings(const std::string& file, const std::string& model, const std::string& languageFontType,
                        bool kanjiIn);

// The renderer's font family by the font-type text of the ticked language (first match).
std::int32_t fontLanguageOf(std::string_view fontType);
// The model-dependent dot density rule.
bool is203DpiOf(std::string_view model, std::string_view dpi);
// The settings step before every rendering the main form starts.
void ApplyRenderSettings(RenderProfile& profile, const PrinterProfile& printer, std::string_view languageFontType,
                         bool useUpos);

// The user-setting blocks fed before the first rendering: A (58 mm, narrow), B (58 mm), C (80 mm).
using SetupBlock = std::array<std::uint8_t, 44>;
const SetupBlock& setupBlock(char which);
// The show handler's paper set-up: which block, with isPaper58 and mGS_E_6_3 brought in line.
char paperSetup(const PrinterProfile& printer, ViewerSettings& settings, RenderProfile& profile);

// The user-interface languages, in the order of the Language menu.
enum class UiLanguage { English, Japanese, ChineseSimplified, ChineseTraditional, Korean, SouthAsia };
struct LanguageRow {
    const char* fontType;   // what the language stores as the ticked font type
    std::int32_t fontLanguage;
    bool kanjiBox;          // the option form shows its Kanji box
    const char* code;       // the font block's code text
    Language dates;         // how the receipt list writes dates
};
const LanguageRow& languageRow(UiLanguage language);
// The first language by the profile's font type (first match; English for anything else).
UiLanguage firstLanguageOf(std::string_view fontType);
// The font block the language's handler renders: select the font by its code text (South Asia
// adds its user setting).
std::vector<std::uint8_t> fontBlock(UiLanguage language);

}   // namespace journalviewer
