// The E-13B line parse of CMicrData: the transit field first, then the business check's serial in
// front of it, the amount, and the account and serial around the on-us symbols.
#include "micr/data/CMicrData.h"
#include "micr/data/MicrText.h"

#include <cctype>
#include <cstdlib>

namespace micr {

namespace text {

size_t CountDigits(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
        if (IsDigit(c)) ++n;
    return n;
}

std::string Normalise(const std::string& line)
{
    std::string out = line;
    for (char& c : out) {
        // Lower case comes first so that the next line catches both D and d: "T12D34" becomes
        // "t12-34". The length does not change.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == 'd') c = '-';
    }
    return out;
}

namespace {
// The cast is needed because std::isspace is undefined for negative values, which a plain char may
// hold.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}   // namespace

std::string TrimLeft(const std::string& text)
{
    size_t from = 0;
    while (from < text.size() && isSpace(text[from])) ++from;
    return text.substr(from);
}

std::string TrimRight(const std::string& text)
{
    size_t to = text.size();
    while (to > 0 && isSpace(text[to - 1])) --to;
    return text.substr(0, to);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

}   // namespace text

namespace {

using text::CountDigits;
using text::HasDigit;
using text::IsDigit;
using text::Trim;

constexpr char kTransit = 't';
constexpr char kOnUs = 'o';
constexpr char kAmount = 'a';
constexpr char kDash = '-';
constexpr char kDelimiters[] = "toa";
constexpr char kSpecialTransit[] = "000008002";

// The field of a symbol: the text before its first occurrence back to the nearest delimiter...
std::string fieldBefore(const std::string& source, char symbol)
{
    const size_t first = source.find(symbol);
    if (first == std::string::npos) return {};
    const std::string front = source.substr(0, first);
    const size_t delimiter = front.find_last_of(kDelimiters);
    return delimiter == std::string::npos ? front : front.substr(delimiter + 1);
}

// ...the text after its last occurrence up to the next delimiter...
std::string fieldAfter(const std::string& source, char symbol)
{
    const size_t last = source.rfind(symbol);
    if (last == std::string::npos) return {};
    const size_t end = source.find_first_of(kDelimiters, last + 1);
    return source.substr(last + 1, end == std::string::npos ? std::string::npos : end - last - 1);
}

// ...or the text between its first two occurrences.
enum class Cut { No, Yes };
// Both symbols must be present, else the result is empty and source is untouched. With Cut::Yes
// the field leaves source together with its two symbols: "12a500a34" gives "500" and leaves
// "1234".
std::string fieldBetween(std::string& source, char symbol, Cut cut = Cut::No)
{
    const size_t first = source.find(symbol);
    if (first == std::string::npos) return {};
    const size_t second = source.find(symbol, first + 1);
    if (second == std::string::npos) return {};
    std::string field = source.substr(first + 1, second - first - 1);
    if (cut == Cut::Yes) source.erase(first, second - first + 1);
    return field;
}
std::string fieldBetween(const std::string& source, char symbol)
{
    std::string copy = source;
    // copy is not const, so this resolves to the overload above with Cut::No and not to itself.
    return fieldBetween(copy, symbol);
}

// Three digits or more, or three whose decimal value is at least 10.
bool isSerialLike(const std::string& text)
{
    // Four digits are enough by themselves. With exactly three, the first three characters are
    // read as a number: "012" gives 12 and passes, "009" gives 9 and fails.
    const size_t digits = CountDigits(text);
    if (digits >= 4) return true;
    return digits == 3 && std::strtol(text.substr(0, 3).c_str(), nullptr, 10) >= 10;
}

// A personal check's serial is the first blank-separated token with three digits.
std::string findSerialToken(const std::string& text, DWORD checkType)
{
    if (checkType != kCheckPersonal) return text;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(from, end - from);
        // Digits are counted, not characters, and three is the minimum: " 12 0456" skips the empty
        // token and "12" and returns "0456". Without a match the result is empty.
        if (!token.empty() && CountDigits(token) >= 3) return token;
        from = end + 1;
    }
    return {};
}

// A group of three bytes or more at either end of the account, when six digits stay for the
// account.
std::string splitSerialGroup(std::string& account)
{
    const long digits = static_cast<long>(CountDigits(account));
    const size_t leadEnd = account.find_first_of(" -");
    const std::string lead = account.substr(0, leadEnd);
    // "1234 567890" has ten digits, and 10 - 4 = 6 lets "1234" go as the serial. An account
    // without a separator is one single group, so nothing would remain and it is not split.
    if (lead.size() >= 3 && digits - static_cast<long>(lead.size()) >= 6) {
        account = text::TrimLeft(account.substr(lead.size()));
        return lead;
    }
    const size_t trailStart = account.find_last_of(" -");
    const std::string trail = trailStart == std::string::npos ? account : account.substr(trailStart + 1);
    // Reached when the leading group cannot be spared: in "567890 123" taking the front would
    // leave 3 digits, taking "123" leaves 6. If both ends qualify, the front wins.
    if (trail.size() >= 3 && digits - static_cast<long>(trail.size()) >= 6) {
        account = text::TrimRight(account.substr(0, account.size() - trail.size()));
        return trail;
    }
    return {};
}

void removeSerialFromAccount(std::string& account, const std::string& serial)
{
    // The signed casts keep the difference from wrapping when the serial is longer than the
    // account's digit count. "1234567890" with serial "1234" keeps 6 digits and is shortened to
    // "567890"; "123456789" would keep 5 and stays whole.
    if (static_cast<long>(CountDigits(account)) - static_cast<long>(serial.size()) < 6) return;
    // One copy at most is removed, the front one before the rear one.
    if (account.compare(0, serial.size(), serial) == 0)
        account.erase(0, serial.size());
    else if (account.size() >= serial.size() && account.compare(account.size() - serial.size(), serial.size(), serial) == 0)
        account.erase(account.size() - serial.size());
}

// An unbroken account of ten digits or more starts with its four-digit serial.
std::string splitSerialPrefix(std::string& account, const std::string& onUsAfter)
{
    const size_t digits = CountDigits(account);
    // Digits behind the last on-us symbol are required too. Given those, "1234567890" splits into
    // serial "1234" and account "567890".
    if (!HasDigit(onUsAfter) || account.find_first_of(" -") != std::string::npos || digits < 10) return {};
    std::string serial = account.substr(0, 4);
    const size_t keep = std::min(digits - 4, account.size());
    account = account.substr(account.size() - keep);
    return serial;
}

// Checks the half-open range from..to. A range that runs past the end is false, so callers may ask
// before they know the length.
bool allDigits(const std::string& text, size_t from, size_t to)
{
    if (to > text.size()) return false;
    for (size_t i = from; i < to; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

// Full lets the closing steps of ParseE13B drop a serial that is too short, or look for one inside
// the account. Short says the on-us fields have settled both, so those steps must leave them
// alone.
enum class Finish { Full, Short };

}   // namespace

// Works from the outside in: the line is cut at its last transit symbol, the left part gives
// transit, epc and business serial, the right part amount, account and personal serial. Deletions
// come near the end because the blanks and dashes are what separates serial from account.
MicrFields CMicrData::ParseE13B(const std::string& line) const
{
    // Read once, so that a SetDeleteChar during the parse cannot clean one record by two settings.
    const DWORD flags = m_deleteChar.load();
    const auto deleteOne = [flags](std::string& field, DWORD flag) {
        if (flags & flag) std::erase(field, flag == kDeleteSpaces ? ' ' : kDash);
    };
    const auto deleteChars = [&](std::string& field) {
        deleteOne(field, kDeleteSpaces);
        deleteOne(field, kDeleteDashes);
    };

    MicrFields f;
    f.rawData = text::Normalise(line);
    const size_t lastTransit = f.rawData.rfind(kTransit);
    // The symbol itself stays in left, since the field searches below need it. A line without a
    // transit symbol is treated entirely as the right part.
    const std::string left = lastTransit == std::string::npos ? std::string() : f.rawData.substr(0, lastTransit + 1);
    std::string right = lastTransit == std::string::npos ? f.rawData : f.rawData.substr(lastTransit + 1);

    f.transitNumber = fieldBetween(left, kTransit);
    const std::string pre = fieldBefore(left, kTransit);
    // A single digit in front of the first transit symbol is the epc. More digits are the transit
    // itself when its opening symbol was not read: "123456780t" still gives 123456780.
    if (CountDigits(pre) == 1) f.epc = pre;
    if (CountDigits(pre) > 1 && f.transitNumber.empty()) f.transitNumber = pre;

    // The special transit has no account or amount, only the serial in front of the on-us symbol.
    std::string probe = Trim(f.transitNumber);
    // Done on a copy, so an ordinary transit keeps its blanks and dashes until the closing steps.
    deleteChars(probe);
    if (probe == kSpecialTransit) {
        f.transitNumber = probe;
        f.bankNumber = probe.substr(4, 4);
        f.serialNumber = Trim(fieldBefore(right, kOnUs));
        // The early return bypasses the closing steps, so the serial is trimmed and cleaned here.
        deleteChars(f.serialNumber);
        f.checkType = kCheckUnknown;
        return f;
    }

    std::string aux = fieldBetween(left, kOnUs);
    // One on-us symbol is enough: "o1234o" and "1234o" in front of the transit both give "1234",
    // whose three digits or more make the check a business one.
    if (aux.empty()) aux = fieldBefore(left, kOnUs);
    const bool business = CountDigits(aux) >= 3;
    f.checkType = business ? kCheckBusiness : kCheckPersonal;
    if (business) f.serialNumber = aux;

    // Cut out before the on-us fields are read, so that the amount's digits cannot become part of
    // an account, here or in the business fallback further down.
    f.amount = fieldBetween(right, kAmount, Cut::Yes);
    const std::string onUsBefore = fieldBefore(right, kOnUs);
    const std::string onUsBetween = fieldBetween(right, kOnUs);
    const std::string onUsAfter = fieldAfter(right, kOnUs);

    Finish finish = Finish::Full;
    // The account is looked for between two on-us symbols, then in front of the first, and behind
    // the last when neither place has a digit.
    if (HasDigit(onUsBetween)) {
        f.accountNumber = onUsBetween;
        if (!business) f.serialNumber = HasDigit(onUsBefore) ? onUsBefore : findSerialToken(onUsAfter, f.checkType);
    } else if (!HasDigit(onUsBefore)) {
        f.accountNumber = onUsAfter;
    } else {
        f.accountNumber = onUsBefore;
        if (!business) {
            const std::string token = Trim(findSerialToken(onUsAfter, f.checkType));
            if (!isSerialLike(token)) {
                // The account written with its serial in front, split at a dash or else a blank.
                const std::string written = Trim(onUsBefore);
                // A dash outranks a blank even when it comes later: "12 34-567890" splits into "12
                // 34" and "567890". With neither, the serial stays empty and the account whole.
                size_t separator = written.find(kDash);
                if (separator == std::string::npos) separator = written.find(' ');
                if (separator != std::string::npos) {
                    f.serialNumber = written.substr(0, separator);
                    f.accountNumber = written.substr(separator + 1);
                } else {
                    f.accountNumber = written;
                }
                // Keeps a serial of one or two digits, such as "12" from "12-3456", which the
                // closing steps would otherwise clear.
                finish = Finish::Short;
            } else if (onUsBefore.find(token) == std::string::npos) {
                // The token does not occur in the account text, so it is a serial of its own:
                // "123456789o 0456" gives serial "0456". A token that does occur there is weighed
                // by the branches below.
                f.serialNumber = token;
                finish = Finish::Short;
            } else if (onUsBefore.size() >= 6 && onUsBefore.find(kDash) == 4 && allDigits(onUsBefore, 0, 4) &&
                       allDigits(onUsBefore, 5, onUsBefore.size())) {
                // Four digits, a dash and digits to the end: "1234-567890" gives serial "1234" and
                // account "567890", even though a token follows the on-us symbol.
                f.serialNumber = onUsBefore.substr(0, 4);
                f.accountNumber = onUsBefore.substr(5);
            } else if (onUsBefore.size() < 5 || onUsAfter.size() < 3) {
                // Texts too short for the fixed positions used in the next branch are settled
                // here.
                f.serialNumber = findSerialToken(onUsAfter, f.checkType);
            } else if (allDigits(onUsAfter, 0, 3) && allDigits(onUsBefore, 0, 4) && onUsBefore.find(' ') == 4 &&
                       (onUsAfter.size() == 3 || onUsAfter.find_first_of(" a") == 3)) {
                const long value = std::strtol(onUsAfter.substr(0, 3).c_str(), nullptr, 10);
                if (value >= 10) {
                    f.serialNumber = onUsAfter.substr(0, 3);
                } else {
                    f.serialNumber = onUsBefore.substr(0, 4);
                    f.accountNumber = onUsBefore.substr(5);
                }
            } else {
                f.serialNumber = findSerialToken(onUsAfter, f.checkType);
            }
        }
    }

    // Emptied, not kept, so that the steps below may look for a serial in the account instead.
    if (finish == Finish::Full && CountDigits(f.serialNumber) < 3) f.serialNumber.clear();
    for (std::string* field : {&f.rawData, &f.accountNumber, &f.amount, &f.serialNumber, &f.epc, &f.transitNumber,
                               &f.bankNumber})
        *field = Trim(*field);
    // The trimming above has to come first, because these steps compare the very ends of the
    // account. A serial already found is taken out of the account; a missing one is sought as a
    // separate group and then, if that fails, as a four-digit prefix.
    if (finish == Finish::Full) {
        if (f.serialNumber.empty() && !f.accountNumber.empty())
            f.serialNumber = splitSerialGroup(f.accountNumber);
        else if (!f.serialNumber.empty() && !business)
            removeSerialFromAccount(f.accountNumber, f.serialNumber);
        if (f.serialNumber.empty() && !f.accountNumber.empty())
            f.serialNumber = splitSerialPrefix(f.accountNumber, onUsAfter);
        // A business check without on-us text takes all that follows the transit, less the amount,
        // as its account.
        if (business && f.accountNumber.empty()) f.accountNumber = right;
    }
    // Blanks of all six fields first, then their dashes.
    std::string* const cleaned[] = {&f.accountNumber, &f.amount, &f.serialNumber, &f.epc, &f.transitNumber,
                                    &f.bankNumber};
    // A flag that is not set deletes nothing. The raw data is not in the list and keeps its blanks
    // and dashes inside the line.
    for (const DWORD flag : {DWORD{kDeleteSpaces}, DWORD{kDeleteDashes}})
        for (std::string* field : cleaned) deleteOne(*field, flag);
    // Positions are counted after the deletions: 123456780 gives 5678. With fewer than eight
    // characters the bank number is left as it was.
    if (f.transitNumber.size() >= 8) f.bankNumber = f.transitNumber.substr(4, 4);
    return f;
}

}   // namespace micr
