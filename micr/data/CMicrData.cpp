/*
 * Queues the fields of check lines and verifies their transit numbers. Both Analyze methods build
 * a record, append it at the back and, if asked, check that same record before giving up the lock.
 * Readers take the front record with GetData, which leaves it queued; RemoveData(0) then moves on
 * to the next.
 */
#include "micr/data/CMicrData.h"

#include "micr/data/MicrText.h"

namespace micr {

CMicrData::CMicrData() { RemoveData(-1); }

int CMicrData::Analyze(const std::string& line, Parse parse, Verify verify)
{
    std::lock_guard guard(m_lock);
    if (parse == Parse::Yes) {
        m_records.push_back(ParseE13B(line));
    } else {
        MicrFields raw;
        raw.rawData = text::Normalise(line);
        m_records.push_back(raw);
    }
    return verify == Verify::Yes ? VerifyLast() : 1;
}

int CMicrData::AnalyzeCMC7(const std::string& line, Parse parse, Verify verify)
{
    std::lock_guard guard(m_lock);
    MicrFields record;
    if (parse == Parse::Yes) {
        // The parser is a member that keeps its last result, so the parse and the getters have to
        // stay under one lock.
        m_cmc7.Parse(line);
        record.rawData = m_cmc7.GetRawData();
        record.accountNumber = m_cmc7.GetAccountNumber();
        record.amount = m_cmc7.GetAmount();
        record.bankNumber = m_cmc7.GetBankNumber();
        record.serialNumber = m_cmc7.GetSerialNumber();
        record.epc = m_cmc7.GetEPC();
        record.transitNumber = m_cmc7.GetTransitNumber();
        record.checkType = m_cmc7.GetCheckType();
        record.countryCode = m_cmc7.GetCountryCode();
    } else {
        record.rawData = text::Normalise(line);
        record.countryCode = kCountryCMC7;
    }
    m_records.push_back(record);
    return verify == Verify::Yes ? VerifyLast() : 1;
}

void CMicrData::GetData(MicrFields& out) const
{
    std::lock_guard guard(m_lock);
    out = m_records.empty() ? MicrFields{} : m_records.front();
}

void CMicrData::RemoveData(long index)
{
    std::lock_guard guard(m_lock);
    if (index == -1)
        m_records.clear();
    else if (index >= 0 && static_cast<size_t>(index) < m_records.size())
        m_records.erase(m_records.begin() + index);
}

long CMicrData::GetDataCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<long>(m_records.size());
}

// Takes no lock itself; its callers hold it. An empty queue gives an empty transit, which counts
// as passed.
int CMicrData::VerifyLast() const { return TransitCheck(m_records.empty() ? std::string() : m_records.back().transitNumber); }

// The routing-number check: weights 3, 7, 1 over the first eight digits give the ninth. The digits
// are taken in order, so a transit kept with a dash is checked by its digits.
int CMicrData::TransitCheck(const std::string& transit)
{
    // This also guarantees that the loop below fills exactly the nine places of d.
    if (text::CountDigits(transit) != 9) return 1;
    int d[9] = {};
    int n = 0;
    for (const char c : transit)
        if (text::IsDigit(c)) d[n++] = c - '0';
    const int sum = 3 * (d[0] + d[3] + d[6]) + 7 * (d[1] + d[4] + d[7]) + (d[2] + d[5]);
    // For 123456780 the sum is 3*12 + 7*15 + 9 = 150, so the check digit is 0 and the number
    // passes. The outer remainder turns the 10 of such a sum into 0.
    return (10 - sum % 10) % 10 == d[8] ? 1 : 0;
}

}   // namespace micr
