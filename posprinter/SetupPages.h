// The pages of the "Device Specific Settings" sheet by kind, in the order the sheet may hold them
// (the classes are in posprinter/setup/).
#pragma once

namespace posprinter {

enum class SetupPageKind {
    General,          // CPtrGeneralPage
    PaperWidth,       // CPtrPaperWidthPage
    Slip,             // CPtrSlipPage
    Bitmap,           // CPtrBitmapPage
    ColorBitmap,      // CPtrColorBitmapPage
    Log,              // CPtrLogPage
    Option,           // CPtrOptionPage
    DefaultValue,     // CPtrDefaultValuePage
    DefaultProperty   // CPtrDefaultProperty
};

}   // namespace posprinter
