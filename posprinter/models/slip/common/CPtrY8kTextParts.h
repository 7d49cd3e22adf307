// The slip rules of the text part and the bitmap factory of the slip printers:
//
// - CPtrY8kText (every slip generation): registered bitmaps and escape barcodes print on the slip
//   only while the slip's 0x80001 is 1 (otherwise 106, nothing printed); the other stations and
//   everything else are the kit's text part.
// - CPtrY8k2BitmapCreator (the later generations): bitmaps on the slip are always printed line by
//   line, whatever the slip's bitmap flags; the other stations choose as the kit's factory does.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/text/CPtrText.h"

namespace posprinter {

class CPtrY8kText : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrY8kText() override;

    LONG PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& aux) override;
    LONG PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached) override;

private:
    // False on the slip while its 0x80001 is not 1.
    bool SlipAllows(const PTR_DATA_INFO& info) const;
};

class CPtrY8k2BitmapCreator : public CPtrBitmapCreator {
public:
    using CPtrBitmapCreator::CPtrBitmapCreator;
    ~CPtrY8k2BitmapCreator() override;

    CPtrBaseBmp* CreatePrintBitmap(LONG station) override;
};

// The QV-Y8111V and QV-Y8111IV printers keep the slip generations' rules.
using CPtrY8k5Text = CPtrY8kText;
using CPtrY8k4Text = CPtrY8kText;
using CPtrY8k5BitmapCreator = CPtrY8k2BitmapCreator;
using CPtrY8k4BitmapCreator = CPtrY8k2BitmapCreator;

}   // namespace posprinter
