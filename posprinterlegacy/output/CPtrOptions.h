// The installer's options of one logical device: the kit's option object in this service's form.
// The numbered options 0 to 33 and the texts 1000 ("OptionLogFile") and 1001
// ("OptionMultilingualFont"), read once from the device key below "\ServiceOPOS" over what the
// device reports through the store (a registry value always wins): the multilingual font (1001),
// the receipt's and slip's font size kinds (29, 30) and the receipt's paper layout (31), each the
// first item of the store's text (an empty text reports nothing), and the endorsement unit (27).
// An absent option reads -1, an absent text empty. Any other number reads 0 or an empty text with 106, and takes nothing. A set
// changes the value in memory first; with persist it is written to the device key, and a key
// that cannot be opened or written gives 106 (the value stays changed).
#pragma once

#include "printerkit/parts/CPtrOptions.h"

namespace posprinterlegacy {

// This service's table: no named options, a slip.
const printerkit::OptionTable& ServiceOptionTable();

class CPtrOptions : public printerkit::CPtrOptions {
public:
    // deviceKey: "POSPrinter\<logical name>".
    CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);

    LONG GetOption(LONG id, LONG* value) override;
    LONG GetOptionString(LONG id, std::u16string& text) override;
    LONG SetOption(LONG id, LONG value, LONG persist) override;

    // The sheet's pages are this service's (posprinterlegacy/setup/), without a Default Property page.
    void CreateSetupPages() override;
    std::unique_ptr<CPropertyPage> CreateSetupPage(printerkit::SetupPageKind kind) override;
};

}   // namespace posprinterlegacy
