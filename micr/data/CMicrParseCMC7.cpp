/*
 * Splits a CMC7 line into fields by searching backwards for its separators. Parse clears the old
 * fields, lowers and trims the line, keeps a copy as raw data and picks one of two layouts by the
 * last character; any other ending leaves raw data only. Both layouts pair FindField, which yields
 * a range, with SetField, which checks and stores it, and go on to the next field only after a
 * success.
 */
#include "micr/data/CMicrParseCMC7.h"

#include "micr/data/MicrText.h"

#include <cctype>

namespace micr {

namespace {

constexpr char kSeparators[] = "/#=>^";
// Each separator and the letter RawData shows for it.
constexpr struct {
    char separator, letter;
} kRawLetters[] = {{'/', 'i'}, {'#', 't'}, {'=', 'a'}, {'>', 'u'}, {'^', 'r'}};

enum Field : int { kFieldAmount = 1, kFieldAccount = 2, kFieldSerial = 4, kFieldTransit = 5 };
// The longest field of each number (3 is never stored).
constexpr size_t kLimits[] = {0, 16, 19, 0, 20, 12};

}   // namespace

void CMicrParseCMC7::Reset() { m_fields = MicrFields{{}, {}, {}, {}, {}, {}, {}, kCheckUnknown, kCountryCMC7}; }

void CMicrParseCMC7::Parse(const std::string& line)
{
    Reset();
    if (line.empty()) return;
    std::string work = line;
    for (char& c : work) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    work = text::Trim(work);
    if (work.empty()) return;
    m_fields.rawData = work;
    // Only the copy gets the letters; the searches still need the separators in work.
    for (char& c : m_fields.rawData)
        for (const auto& r : kRawLetters)
            if (c == r.separator) c = r.letter;
    switch (work.back()) {
    case '/':
    case '#': ParseSlashHashLine(work); break;
    case '=': ParseEqualsLine(work); break;
    default: break;
    }
}

void CMicrParseCMC7::ParseSlashHashLine(const std::string& work)
{
    if (work.empty()) return;
    long start = 0, end = 0;
    // The line "=12345678=075000^0123456789/1000#" gives amount 1000, account 0123456789, transit
    // 075000, serial 12345678 and bank 123. The separator that opens one field closes the next one
    // to its left.
    if (work.back() == '#' && !(FindField(work, '/', '#', start, end) && SetField(work, start, end, kFieldAmount)))
        return;
    if (!(FindField(work, '^', '/', start, end) && SetField(work, start, end, kFieldAccount))) return;
    if (!(FindField(work, '=', '^', start, end) && SetField(work, start, end, kFieldTransit))) return;
    if (FindField(work, '=', '=', start, end)) SetField(work, start, end, kFieldSerial);
}

void CMicrParseCMC7::ParseEqualsLine(const std::string& work)
{
    long start = 0, end = 0;
    if (!(FindField(work, '>', '=', start, end) && SetField(work, start, end, kFieldSerial))) return;
    // The ">" that opened the serial number closes this field: ">123456>0789=" gives serial 0789,
    // bank 078 and transit 123456.
    if (FindField(work, '>', '>', start, end)) SetField(work, start, end, kFieldTransit);
}

bool CMicrParseCMC7::FindField(const std::string& work, char opening, char closing, long& start, long& end) const
{
    if (work.empty()) return false;
    const size_t close = work.rfind(closing);
    if (close == std::string::npos || close == 0) return false;
    // The check above keeps close - 1 from wrapping. Starting one before the closing separator
    // lets the same character open and close a field, as "=" does for the serial number.
    const size_t open = work.rfind(opening, close - 1);
    if (open == std::string::npos) return false;
    start = static_cast<long>(open + 1);
    end = static_cast<long>(close);
    return true;
}

bool CMicrParseCMC7::SetField(const std::string& work, long start, long end, int number)
{
    // An empty range (end equal to start) passes and stores an empty field. The bounds on number
    // also keep the kLimits index in range.
    if (work.empty() || start < 0 || end < 0 || end < start || number < kFieldAmount || number > kFieldTransit)
        return false;
    if (static_cast<size_t>(end) > work.size()) return false;
    const std::string field = text::Trim(work.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    if (field.find_first_of(kSeparators) != std::string::npos) return false;
    if (field.size() > kLimits[number]) return false;
    switch (number) {
    case kFieldAmount: m_fields.amount = field; break;
    case kFieldAccount: m_fields.accountNumber = field; break;
    case kFieldSerial:
        m_fields.serialNumber = field;
        if (!field.empty()) m_fields.bankNumber = field.substr(0, 3);
        break;
    case kFieldTransit: m_fields.transitNumber = field; break;
    default: return false;
    }
    return true;
}

}   // namespace micr
