// The paper the wide models load by customize value 3 (their paper-width setting): 6 the widest
// paper with the model's full line, 3 59.5 mm paper with 384 dots, 2 57.5 mm paper with 360 dots
// (dots at 180 dpi, scaled to the model's resolution). Another value leaves the paper as it is.
#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/LabelPaper.h"

#include <algorithm>

namespace devsim {

void Printer::Impl::followPaperSetting()
{
    if (model.paperFromValue117) {
        detail::labelPaperFromValue117(*this);
        return;
    }
    if (!model.paperFromValue3 || followImpactPaper()) return;
    const auto it = customizeValues.find(3);
    if (it == customizeValues.end()) return;
    int mm = 0, dots = 0;
    switch (it->second) {
    case 6:
        mm = model.paperWidthsMm.empty() ? 80 : model.paperWidthsMm.front();
        dots = model.printableDots;
        break;
    case 3:
        mm = 60;
        dots = 384 * model.dpi / 180;
        break;
    case 2:
        mm = 58;
        dots = 360 * model.dpi / 180;
        break;
    default: return;
    }
    paperWidthMm = mm;
    dots = std::min(dots, model.printableDots);
    // A page with print on it keeps the width it was begun with.
    if (!page.blank()) return;
    page = detail::PageComposer(dots, options.maxPageRows);
    page.setBandObserver(options.bandObserver);
    page.setDrawGlyphs(options.drawGlyphs);
}

}   // namespace devsim
