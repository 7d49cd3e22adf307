// The inkjet slip printers of both services (one body; the legacy service reads the validation
// bit from its own 0x5F reply and asks the second cartridge of the two-cartridge models): the slip
// is clamped and released around the read, the check taken in without a line feed.
#pragma once

#include "micr/CProcCommon.h"

namespace micr {

class CProcG9k : public CProcCommon {
public:
    LONG EI_ReleaseInsertWaitMode(LONG& ext) override;
    LONG RL_ReleaseInsertWaitMode(LONG& ext) override;
    LONG InitClass() override;
    LONG GetInsertionCmd(DWORD font, CStringEx& command) override;
    // The legacy service: the validation bit is bit 1 of the reply's second byte.
    void CheckTypeID(const std::string& block) override;
    // The legacy service: a 3-byte block without bits 0x90 in its second byte is the type-ID reply.
    void PEData5FType(const std::string& block) override;
    LONG EI_CheckSlipState(LONG& ext) override;
    LONG EI_CheckFinished(LONG& ext) override;
    LONG BR_CheckPracticable(LONG& ext) override;
    void InitValue() override;
    LONG EI_Ready(LONG& ext) override;
    LONG EI_Insert(LONG& ext) override;
    LONG EI_CheckPracticable(LONG& ext) override;
    // The slip released and selected; then at most 5000 ms (10 ms polls) for the slip to be ready.
    LONG BI_Ready(LONG& ext) override;
    LONG BI_CheckPracticable(LONG& ext) override;
    LONG GetInkStatusRealtime(LONG& ext) override;

    static constexpr DWORD kSlipReadyMs = 5000;

private:
    // The insertion wait cancelled: 114/201.
    LONG CancelInsertion(LONG& ext);
};

}   // namespace micr
