// The page's dialog template 6. The normal sample has the reduced sample's size, so that both
// receipts are seen whole side by side.
#include "pages/PaperSavePage/PaperReductionView.h"

#include "pages/common/ControlStyles.h"

namespace papersave {

// Builds a fresh template on each call and returns it by value, so a caller's change to its copy
// does not reach the next one. Each item gives id, kind, caption, left, top, width, height and
// then any style.
plat::ui::DialogTemplate Template()
{
    using netpages::style::kCombo;
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_PAPER_SAVE;
    t.cx = 380;
    t.cy = 263;
    // WS_CHILD lets the page sit inside a parent window.
    t.style = WS_CHILD | DS_SETFONT;
    // Windows leaves the painting of such a static to its owner, through WM_DRAWITEM.
    constexpr DWORD kSample = SS_OWNERDRAW;
    // The seven label and list pairs repeat every 33 units, the list 11 below its label: 13 and
    // 24, 46 and 57, up to 211 and 222. Both samples measure 81 by 164 and stand 102 apart, as do
    // their captions, so one must not be moved without the other. A drop-down combo's height
    // counts its opened list, which is why it may exceed the spacing.
    t.items = {
        DialogItem{IDC_UPPER_LABEL, ControlKind::Static, u"Extra Upper Space Reduction:", 9, 13, 165, 9},
        DialogItem{IDC_UPPER, ControlKind::ComboBox, u"", 9, 24, 165, 145, kCombo},
        DialogItem{IDC_LOWER_LABEL, ControlKind::Static, u"Extra Lower Space Reduction:", 9, 46, 165, 9},
        DialogItem{IDC_LOWER, ControlKind::ComboBox, u"", 9, 57, 165, 133, kCombo},
        DialogItem{IDC_LINE_SPACE_LABEL, ControlKind::Static, u"Line Space Reduction Rate:", 9, 79, 165, 9},
        DialogItem{IDC_LINE_SPACE, ControlKind::ComboBox, u"", 9, 90, 165, 65, kCombo},
        DialogItem{IDC_LINE_FEED_LABEL, ControlKind::Static, u"Line Feed Reduction Rate:", 9, 112, 165, 9},
        DialogItem{IDC_LINE_FEED, ControlKind::ComboBox, u"", 9, 123, 165, 65, kCombo},
        DialogItem{IDC_BARCODE_LABEL, ControlKind::Static, u"Barcode Height Reduction Rate:", 9, 145, 165, 9},
        DialogItem{IDC_BARCODE, ControlKind::ComboBox, u"", 9, 156, 165, 65, kCombo},
        DialogItem{IDC_BACK_FEED_LABEL, ControlKind::Static, u"Amount of top margin reduced by backfeed", 9,
                   178, 165, 9},
        DialogItem{IDC_BACK_FEED, ControlKind::ComboBox, u"", 9, 189, 165, 16, kCombo},
        DialogItem{IDC_CHARACTER_LABEL, ControlKind::Static, u"Reduction ratio of character height", 9, 211,
                   165, 9},
        DialogItem{IDC_CHARACTER, ControlKind::ComboBox, u"", 9, 222, 165, 30, kCombo},
        DialogItem{IDC_NORMAL_LABEL, ControlKind::Static, u"Normal:", 183, 13, 84, 8},
        DialogItem{IDC_NORMAL_SAMPLE, ControlKind::Static, u"", 186, 27, 81, 164, kSample},
        DialogItem{IDC_REDUCED_LABEL, ControlKind::Static, u"Paper Reduction:", 285, 13, 84, 8},
        DialogItem{IDC_REDUCED_SAMPLE, ControlKind::Static, u"", 288, 27, 81, 164, kSample},
        DialogItem{IDC_UNUSED_PICTURE, ControlKind::Picture, u"", 285, 27, 15, 13, SS_BITMAP, WS_VISIBLE},
    };
    return t;
}

}   // namespace papersave
