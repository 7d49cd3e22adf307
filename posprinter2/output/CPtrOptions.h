// The device options of the second printer service: the kit's option object with this service's
// table. The numbered options 0-33 and the texts 1000-1002 and 2002 are the kit's; the named ones
// are 1034, 1035, 1038, 1039, 1041, 1042, 1050 and 1052-1060 (the slip and endorsement options of
// the kit answer 0 here), and only 0-33, 1034, 1035, 1038, 1039, 1041 and 1042 can be set. The
// setup sheet has the receipt's pages only.
#pragma once

#include "printerkit/parts/CPtrOptions.h"

namespace posprinter2 {

class CPtrOptions : public printerkit::CPtrOptions {
public:
    CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);

    LONG GetOption(LONG id, LONG* value) override;
    // Nothing is stored when the device key cannot be opened for writing (106); a named option's
    // failed write is not reported.
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    void CreateSetupPages() override;

    // Whether this service keeps the option id, and whether it may be set.
    static bool IsOption(LONG id);
    static bool IsSettable(LONG id);

private:
    LONG m_code128Minimization = -1;   // 1060, "OptionCode128Minimization"
};

}   // namespace posprinter2
