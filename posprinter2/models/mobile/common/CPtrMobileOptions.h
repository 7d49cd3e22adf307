// The options of the mobile families: this service's options object; the F172 ones (and the F172
// multi-font edition's) also answer the model id (0x10001, "DeviceID"), the paper-width record
// (0x40004, "OptionPaperIndex") and the paper tab (0x40032, "OptionEnablePaperTab") from the device
// key at each call, 0 when the key or the value is missing.
#pragma once

#include "posprinter2/output/CPtrOptions.h"

namespace posprinter2 {

class CPtrF172Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    ~CPtrF172Options() override;
    LONG GetOption(LONG id, LONG* value) override;
};

class CPtrF172MultiFontOptions : public CPtrF172Options {
public:
    using CPtrF172Options::CPtrF172Options;
    ~CPtrF172MultiFontOptions() override;
};

class CPtrF472Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    ~CPtrF472Options() override;
};

class CPtrF472MultiFontOptions : public CPtrF472Options {
public:
    using CPtrF472Options::CPtrF472Options;
    ~CPtrF472MultiFontOptions() override;
};

}   // namespace posprinter2
