// The slip/validation multifunction printers of the A service: one body for the family, each
// model a row of what it has (the reread, the slip items 33/35/36, the scanner, the slip pull, the
// 0x37 recovery, offline execution, the scrambled line) and its printer state and builder.
#pragma once

#include "micr/CProcCommon.h"

namespace micr {

class CProcSlipValidation : public CProcCommon {
public:
    struct Features {
        bool reread;             // DI_Reread and RereadPossible; the type-ID reply in a kind-8 block
        bool slipItems;          // the steps refused while slip items 33, 35 or 36 hold
        bool scanner;            // the scanner bit of the type-ID reply and its set-up at claim
        bool slipPull;           // the slip pull after the recovery and the claim-time check
        bool recoverOn37;        // the printer's "N" "0" block answered with the error recovery
        bool offlineExecution;   // the offline-execution query; the slip refused while executing
        bool coreDeviceIF;       // the device interface as the core knows it (USB-serial mode)
        bool scrambled;          // the MICR characters of a 0x37 block unscrambled
    };

    LONG BeginRemoval(LONG timeout, LONG& ext) override;
    LONG InitClass() override;
    void CheckTypeID(const std::string& block) override;
    void PEData37Type(const std::string& block) override;
    void CheckDataAnalyze(const std::string& status, const std::string& data) override;
    LONG CheckMICRInfo(LONG& ext) override;
    LONG EI_CheckSlipState(LONG& ext) override;
    LONG BR_CheckPracticable(LONG& ext) override;
    LONG RecoverDevice(LONG& ext) override;
    void InitValue() override;
    LONG DI_Reread(LONG& ext) override;
    LONG DI_Clean(LONG& ext) override;
    LONG BI_CheckMicrState(LONG& ext) override;
    LONG EI_CheckMicrState(LONG& ext) override;
    LONG BR_CheckMicrState(LONG& ext) override;
    LONG ER_CheckMicrState(LONG& ext) override;
    LONG SetSlipPull(LONG& ext) override;
    LONG CheckOfflineExecution(LONG& ext) override;
    void PEDataEqualType(const std::string& block) override;

    virtual LONG SendRereadCommand(LONG& ext);
    virtual void OnTypeIdReply(const std::string& block);
    virtual LONG IsSlipItem35();
    virtual LONG IsSlipItem36();
    virtual LONG IsSlipItem33();

    const Features& features() const { return m_features; }
    LONG rereadPossible() const { return RereadPossible; }
    LONG checkScannerPresent() const { return CheckScannerPresent; }

protected:
    CProcSlipValidation(const Features& features, base::StateModel state, std::unique_ptr<CCmdCommon> (*builder)(MicrVariant));

    std::atomic<LONG> RereadPossible{0};
    std::atomic<LONG> CheckScannerPresent{0};

private:
    // Slip item 33 or the other item holds: the step is refused.
    bool blockedBy(LONG (CProcSlipValidation::*item)());
    // The scanner's bit customisation at claim, when the type ID said a scanner is there.
    LONG SetUpScanner(LONG& ext);

    Features m_features;
    base::StateModel m_state;
    std::unique_ptr<CCmdCommon> (*m_builder)(MicrVariant);
};

class CProcY3k : public CProcSlipValidation {
public:
    CProcY3k();
};

class CProcY8k : public CProcSlipValidation {
public:
    CProcY8k();

protected:
    using CProcSlipValidation::CProcSlipValidation;
};

class CProcY8k2 : public CProcY8k {
public:
    CProcY8k2();

protected:
    using CProcY8k::CProcY8k;
};

class CProcY8k3 : public CProcY8k2 {
public:
    CProcY8k3();
};

class CProcY8k4 : public CProcSlipValidation {
public:
    CProcY8k4();

protected:
    using CProcSlipValidation::CProcSlipValidation;
};

class CProcY8k5 : public CProcY8k4 {
public:
    CProcY8k5();
};

}   // namespace micr
