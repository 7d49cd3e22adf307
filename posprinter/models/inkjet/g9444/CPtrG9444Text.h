// The text part of the inkjet printers: printerkit's OCR-B text over the kit's text part, the
// typeface in the station's 0x80015; the same typeface again sends nothing.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/text/OcrbText.h"

#include <utility>

namespace posprinter {

class CPtrG9444Text : public printerkit::OcrbText<CPtrText> {
public:
    static constexpr printerkit::OcrbTextForm kForm{g9444id::TypefaceState, false, false};
    template <class... Args> explicit CPtrG9444Text(Args&&... args) : OcrbText(kForm, std::forward<Args>(args)...) {}
    ~CPtrG9444Text() override;
};

}   // namespace posprinter
