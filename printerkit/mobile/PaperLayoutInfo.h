// The paper-layout record of the mobile families and their label models, in both printer services:
// the paper kind, the five layout distances and the paper width as the printer's layout command
// (FS ( L 0x21) carries them, and the printing width in dots that goes with them (GS W).
//
// The control keeps the record it last set; the device preparation, which sends it again after a
// restart, holds the same record through a shared pointer, so a record replaced while a preparation
// sends it stays valid until that send is over.
#pragma once

#include "platform/base/Types.h"

#include <memory>

namespace printerkit {

struct PaperLayoutInfo {
    LONG layoutType = 48;   // 48 plain, 49 and 50 labels, 51 marks (the digits '0' to '3')
    LONG distance1 = 0;     // 0.1 mm
    LONG distance2 = 0;
    LONG distance3 = 0;
    LONG distance4 = 0;
    LONG distance5 = 0;
    LONG paperWidth = 800;   // 0.1 mm
    LONG printWidth = 576;   // dots
};

using PaperLayoutRef = std::shared_ptr<const PaperLayoutInfo>;

}   // namespace printerkit
