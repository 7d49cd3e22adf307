// The pages of the "Device Specific Settings" sheet by kind, in the order the sheet may hold them:
// what the options name when they compose the sheet (the page classes are in printerkit/setup/).
#pragma once

namespace printerkit {

enum class SetupPageKind {
    General,           // CPtrGeneralPage
    PaperWidth,        // CPtrPaperWidthPage
    Slip,              // CPtrSlipPage
    Bitmap,            // CPtrBitmapPage
    ColorBitmap,       // CPtrColorBitmapPage
    Log,               // CPtrLogPage
    Option,            // CPtrOptionPage
    DefaultValue,      // CPtrDefaultValuePage
    DefaultProperty,   // CPtrDefaultProperty (CPtrF47PrintingPropertiesPage for the F47 family)
    // Pages a model family appends after the common ones.
    GBMode,                    // CPtrN613GBModePage
    MultiByteCharacterPrint,   // CPtrN613MultiByteCharacterPrintPage
    SpecialFont,               // CPtrF17LabelUserFontPage, CPtrF25IILabelUserFontPage
    V13Paper,                  // CPtrV13PaperPage
    PageMode,                  // the legacy inkjet slip family's CPtrG9kPageModePage
    // The liner-free family's pages in the place of the common Options and Paper pages.
    V13LinerFreeOption,       // CPtrV13LinerFreeOptionPage
    V13LinerFreePaperWidth,   // CPtrV13LinerFreePaperWidthPage
};

// The stations a service's pages and check-health dialog offer: the receipt and the slip (and the
// journal in the dialog), or the receipt alone, whose pages never show, read or write another
// station's values.
enum class SetupStations { All, ReceiptOnly };

}   // namespace printerkit
