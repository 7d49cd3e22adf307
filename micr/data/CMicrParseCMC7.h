// A CMC7 line split into the OPOS MICR fields. The line holds digits, blanks and the five
// separators as the device reports them: "/", "#", "=", ">" and "^" (written i, t, a, u and r in
// RawData). Each field is found by counting back from the end of the line; the first field that
// is missing, too long or holds a separator ends the parse with what was stored before it.
#pragma once

#include "micr/data/MicrFields.h"

#include <string>

namespace micr {

class CMicrParseCMC7 {
public:
    CMicrParseCMC7() = default;
    virtual ~CMicrParseCMC7() = default;

    virtual void Parse(const std::string& line);
    virtual std::string GetRawData() const { return m_fields.rawData; }
    virtual std::string GetAccountNumber() const { return m_fields.accountNumber; }
    virtual std::string GetAmount() const { return m_fields.amount; }
    virtual std::string GetBankNumber() const { return m_fields.bankNumber; }
    virtual std::string GetSerialNumber() const { return m_fields.serialNumber; }
    virtual std::string GetTransitNumber() const { return m_fields.transitNumber; }
    virtual std::string GetEPC() const { return m_fields.epc; }
    virtual DWORD GetCheckType() const { return m_fields.checkType; }
    virtual DWORD GetCountryCode() const { return m_fields.countryCode; }
    // Empty strings, check type 99, country code 4.
    virtual void Reset();

    const MicrFields& fields() const { return m_fields; }

protected:
    // Lines ending in "/" or "#": amount ("#" only), account, transit, serial and bank.
    virtual void ParseSlashHashLine(const std::string& work);
    // Lines ending in "=": serial and bank, transit.
    virtual void ParseEqualsLine(const std::string& work);
    // Field number: 1 amount, 2 account, 4 serial (and bank, its first three bytes), 5 transit.
    virtual bool SetField(const std::string& work, long start, long end, int number);
    // The field closed by the last closing separator of the line and opened by the last opening
    // separator before it: [start, end).
    virtual bool FindField(const std::string& work, char opening, char closing, long& start, long& end) const;

private:
    MicrFields m_fields{{}, {}, {}, {}, {}, {}, {}, kCheckUnknown, kCountryCMC7};
};

}   // namespace micr
