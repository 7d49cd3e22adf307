// The port part of the mobile families F172 and F472 and their multi-font editions: the service's
// port part with the mobile printers' reply sorting (printerkit/mobile/MobileReplies.h): the
// extended status to the state alone, information replies never events, the power notice dropping
// the queued output, the header replies ('#', '1', 'r', '8', 'K', and the battery reply 'E' only
// while the state's reply flags ask for it) counted for a waiting request. The four classes differ
// by name only.
#pragma once

#include "posprinter2/output/CPtrIO.h"
#include "printerkit/mobile/MobileReplies.h"

namespace posprinter2 {

class CPtrMobileIO : public printerkit::mobile::MobileReplies<CPtrIO> {
public:
    using MobileReplies::MobileReplies;
    ~CPtrMobileIO() override;
};

class CPtrF172IO : public CPtrMobileIO {
public:
    using CPtrMobileIO::CPtrMobileIO;
    ~CPtrF172IO() override;
};

class CPtrF172MultiFontIO : public CPtrMobileIO {
public:
    using CPtrMobileIO::CPtrMobileIO;
    ~CPtrF172MultiFontIO() override;
};

class CPtrF472IO : public CPtrMobileIO {
public:
    using CPtrMobileIO::CPtrMobileIO;
    ~CPtrF472IO() override;
};

class CPtrF472MultiFontIO : public CPtrMobileIO {
public:
    using CPtrMobileIO::CPtrMobileIO;
    ~CPtrF472MultiFontIO() override;
};

}   // namespace posprinter2
