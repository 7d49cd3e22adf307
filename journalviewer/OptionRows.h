// Rows of the option form's printer-information list that are worked out from what the printer
// reported: the paper and column text and the top logo.
#pragma once

#include "journalviewer/JournalStore.h"
#include "journalviewer/ReceiptRender.h"
#include "journalviewer/ViewerSettings.h"

#include <array>
#include <string>
#include <string_view>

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

}   // namespace journalviewer
