// The queue of parsed MICR lines of one service: each read check's line becomes one record
// (first in, first out) until the application has been given it. E-13B lines hold digits, blanks
// and the symbols transit t, on-us o, amount a and dash d (either case); the parser never fails,
// it fills what the line allows. Every operation but SetDeleteChar holds the queue's lock.
#pragma once

#include "micr/data/CMicrParseCMC7.h"
#include "micr/data/MicrFields.h"
#include "platform/base/Types.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace micr {

class CMicrData {
public:
    // DeleteChar flags
    enum : DWORD { kDeleteSpaces = 1, kDeleteDashes = 2 };

    CMicrData();
    virtual ~CMicrData() = default;
    CMicrData(const CMicrData&) = delete;
    CMicrData& operator=(const CMicrData&) = delete;

    void SetDeleteChar(DWORD flags) { m_deleteChar = flags; }
    enum class Parse { No, Yes };
    enum class Verify { No, Yes };
    // Appends one record for the E-13B line (parsed, or the normalised line alone). Returns the
    // transit check of that record when asked to verify, else 1.
    int Analyze(const std::string& line, Parse parse, Verify verify);
    // The same for a CMC7 line (country code 4).
    int AnalyzeCMC7(const std::string& line, Parse parse, Verify verify);
    // The head record; empty strings and 99, 99 when the queue is empty.
    void GetData(MicrFields& out) const;
    // -1 empties the queue; an index below the count removes that record; another changes nothing.
    void RemoveData(long index);
    long GetDataCount() const;

    // The routing-number check of a transit: 1 when it has nine digits that pass, or not nine
    // digits; 0 when its nine digits fail.
    static int TransitCheck(const std::string& transit);

private:
    MicrFields ParseE13B(const std::string& line) const;
    int VerifyLast() const;

    mutable std::recursive_mutex m_lock;
    std::deque<MicrFields> m_records;
    // Set without the lock, while a read may be parsed.
    std::atomic<DWORD> m_deleteChar{0};
    CMicrParseCMC7 m_cmc7;
};

}   // namespace micr
