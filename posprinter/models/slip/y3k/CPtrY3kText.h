// The text part of the Y3k hybrid slip printers: registered bitmaps are not printed on the slip
// (111, nothing built, the extended code as it was); every other request is the kit's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrText.h"

namespace posprinter {

class CPtrY3kText : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrY3kText() override;

    LONG PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux) override;
};

}   // namespace posprinter
