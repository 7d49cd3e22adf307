// The command builders of the model classes: each replaces single builders of CCmdCommon, and the
// slip/validation models of the A service answer two identifiers of their own (the slip pull and
// the scanner's bit customisation). Every builder appends its bytes and ignores its number unless
// said; GetCommand puts the printer-select prefix in front as for any identifier.
#pragma once

#include "micr/command/CCmdCommon.h"

namespace micr {

// The identifiers only the A service's slip/validation builders answer.
enum ModelCommand : DWORD {
    kCmdSetSlipPullCommand = 31,
    kCmdSetScannerBitcustomize = 33,
};

class CCmdY4k2 : public CCmdCommon {
public:
    using CCmdCommon::CCmdCommon;

protected:
    // The check released as the common loading does it.
    void SetReleaseMicr(LONG param, CStringEx& out) override;
    void GetPowerNotifyInfo(LONG param, CStringEx& out) override;
    void SetPowerNotifyOn(LONG param, CStringEx& out) override;
    // The power-notify set-up's two FS | records, with the record's function byte.
    static void PowerNotifyRecords(BYTE function, CStringEx& out);
};

class CCmdY4333 : public CCmdY4k2 {
public:
    using CCmdY4k2::CCmdY4k2;

protected:
    void SetPowerNotifyOn(LONG param, CStringEx& out) override;
};

class CCmdG9k : public CCmdCommon {
public:
    using CCmdCommon::CCmdCommon;

protected:
    void InsertCancel(LONG param, CStringEx& out) override;
    void GetTypeID(LONG param, CStringEx& out) override;
    // The check out of the path as the insertion's cancel does it.
    void RemoveCheck(LONG param, CStringEx& out) override;
    void SetBitcustomize(LONG param, CStringEx& out) override;
};

class CCmdN219 : public CCmdCommon {
public:
    using CCmdCommon::CCmdCommon;
};

class CCmdN184 : public CCmdCommon {
public:
    using CCmdCommon::CCmdCommon;

protected:
    void InsertCancel(LONG param, CStringEx& out) override;
    void RecoverError(LONG param, CStringEx& out) override;
};

class CCmdY8k : public CCmdCommon {
public:
    using CCmdCommon::CCmdCommon;
};

// The slip/validation builders: the type-ID query GS I 0x21, and which of the two identifiers of
// their own each answers.
class CCmdSlipValidation : public CCmdCommon {
public:
    enum class Answers { SlipPull = 1, ScannerBits = 2, Both = 3 };
    CCmdSlipValidation(MicrVariant variant, Answers answers) : CCmdCommon(variant), m_answers(answers) {}

protected:
    void GetTypeID(LONG param, CStringEx& out) override;
    virtual void SetSlipPullCommand(LONG param, CStringEx& out);
    virtual void SetScannerBitcustomize(LONG param, CStringEx& out);
    bool AppendCommand(DWORD id, LONG param, CStringEx& out) override;

private:
    Answers m_answers;
};

class CCmdY3k : public CCmdSlipValidation {
public:
    explicit CCmdY3k(MicrVariant variant = MicrVariant::ServiceA) : CCmdSlipValidation(variant, Answers::SlipPull) {}
};

class CCmdY8k2 : public CCmdSlipValidation {
public:
    explicit CCmdY8k2(MicrVariant variant = MicrVariant::ServiceA) : CCmdSlipValidation(variant, Answers::ScannerBits)
    {}
};

class CCmdY8k3 : public CCmdSlipValidation {
public:
    explicit CCmdY8k3(MicrVariant variant = MicrVariant::ServiceA) : CCmdSlipValidation(variant, Answers::Both) {}
};

class CCmdY8k4 : public CCmdSlipValidation {
public:
    explicit CCmdY8k4(MicrVariant variant = MicrVariant::ServiceA) : CCmdSlipValidation(variant, Answers::Both) {}
};

class CCmdY8k5 : public CCmdSlipValidation {
public:
    explicit CCmdY8k5(MicrVariant variant = MicrVariant::ServiceA) : CCmdSlipValidation(variant, Answers::Both) {}

protected:
    // The common reading details with the scrambled transmission's pair (34 01) at the end; param
    // 1: the pair 32 30 instead of 32 31.
    void ReadingDetails(LONG param, CStringEx& out) override;
};

}   // namespace micr
