// The legacy printer's port part: the kit's port part (printerkit::CPtrIO) with this service's
// command ids and reply classifier. What it sends, how it waits and what it makes of replies are
// the kit's; the process-ID request it appends is this builder's command 100.
#pragma once

#include "printerkit/parts/CPtrIO.h"

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrIO : public printerkit::CPtrIO {
public:
    using printerkit::CPtrIO::CPtrIO;

    void AppendCompletionRequest(CStringEx& data, const printerkit::PTR_DATA_INFO& info) override;
    printerkit::CPtrInputData* CreateInputData() override;
};

}   // namespace posprinterlegacy
