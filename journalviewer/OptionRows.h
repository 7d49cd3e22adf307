// Rows of the option form's printer-information list that are worked out from what the printer
// reported: the paper and column text and the top logo.
#pragma once

#include "journalviewer/JournalStore.h"
#include "journalviewer/ReceiptRender.h"
#include "journalviewer/ViewerSettings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace journalviewer {

using CustomizeValues = std::array<int, kCustomizeCount>;

// "58mm - 35 columns" and the like, or "-". For printers other than the QV-C46VI the configured
// paper width ("58" or "80") first overrides the reported one (value 8) and the profile's
// isPaper58. The profile's dot density and 416-dot head choose the 58 mm column count.
std::string paperColumnsText(std::string_view printerName, std::string_view configuredPaper, CustomizeValues& values,
                             RenderProfile& profile, Language language);

struct TopLogoRow {
    std::string text;
    int setting;   // 0 none, 1 top logo, 2 top logo with the top margin reduced
};
TopLogoRow topLogoRow(const CustomizeValues& values, Language language);

// The printer-information list: a caption and its sub-items per row (rows 1 to 5, one row per NV
// graphic with its key codes, picture path and tone, then the top and bottom logo).
struct OptionRow {
    std::string caption;
    std::vector<std::string> subItems;
};
// What the printer reported about itself (or what the settings preset).
struct PrinterTexts {
    std::string printerName;
    std::string firmwareVersion;
    std::string fontName;
};
// Fills the list from the reading in `settings`; brings the paper value in line with the configured
// paper, sets the top-logo setting and the profile's isPaper58 and isNarrow.
std::vector<OptionRow> printerInformationRows(const PrinterTexts& texts, ViewerSettings& settings,
                                              const std::string& graphicsFolder, std::string_view configuredPaper,
                                              RenderProfile& profile, Language language);
// "<folder>/<key 1>_<key 2>.<extension>", the key codes as signed numbers.
std::string graphicPath(const std::string& graphicsFolder, std::uint8_t key1, std::uint8_t key2,
                        std::string_view extension);

// What the option form's OK keeps in the model's section, in this order: TopLogo, PrinterName,
// MainVersion, Language, the customize values, nKeycodeSize, Key<j>, Scale<k>. Makes the data
// folder when missing; false when the file cannot be written.
bool writeOptionSettings(const std::string& file, const std::string& model, const PrinterTexts& texts,
                         const ViewerSettings& settings);

}   // namespace journalviewer
