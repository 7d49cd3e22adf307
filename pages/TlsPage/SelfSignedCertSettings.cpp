/*
 * Reads, checks and writes the record of the printer's self-signed certificate, without touching
 * any window. LoadSelfSignedSettings fills the record; helpers turn it into what the dialog can
 * show, and ApplyDialogChoices brings the answers back. StoreSelfSignedSettings writes only while
 * renewalRequested is set, and FinishSelfSignedRenewal clears that flag after a successful write.
 * The text checks serve both the typing rules and the final validation of the common names.
 */
#include "pages/TlsPage/SelfSignedCertSettings.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace tlspage {

const char* const kSelfSignedCertPath = "Setting/CertCfg/SelfSignedCertUpdate/";

namespace {

// A text's position is the value kept in the record, so "RSA 2048bit - SHA-256" is 1. Reordering
// the table would change the meaning of the values, and the texts must match the printer's
// exactly, since they are compared and written as they stand.
const char* const kKeySizeTexts[] = {
    "RSA 1024bit - SHA-1",   "RSA 2048bit - SHA-256", "RSA 3072bit - SHA-256", "EC 256bit - SHA-256",
    "RSA 4096bit - SHA-384", "EC 384bit - SHA-384",   "EC 521bit - SHA-512",
};
constexpr int kKeySizeCount = int(std::size(kKeySizeTexts));

std::string keyPath(const char* name) { return std::string(kSelfSignedCertPath) + name; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A whole decimal number of at most 9 digits; false for anything else.
bool readNumber(std::string_view text, int& out)
{
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Signs and spaces are refused, and out keeps its value on failure.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

bool readableMac(const std::string& text)
{
    // Six pairs of hex digits and five colons make 17 characters; the colons stand at positions 2,
    // 5, 8, 11 and 14.
    if (text.size() != 17) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i % 3 == 2 ? text[i] != ':' : !isHex(text[i])) return false;
    return true;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool realDate(const CivilDate& d)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1601 is the first year SYSTEMTIME can hold, and 9999 the last that NotBeforeText writes with
    // four digits. The month is checked before it indexes the table.
    if (d.year < 1601 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    return d.day <= days[d.month - 1] + (d.month == 2 && leapYear(d.year) ? 1 : 0);
}

bool before(const CivilDate& a, const CivilDate& b)
{
    // Compares year, then month, then day; equal dates are not before each other.
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}   // namespace

int KeySizeTextToValue(const std::string& text)
{
    for (int i = 0; i < kKeySizeCount; ++i)
        if (text == kKeySizeTexts[i]) return i;
    return -1;
}

std::string KeySizeToText(int value)
{
    // A value outside the table, such as the -1 for an unknown text, becomes an empty text.
    return value >= 0 && value < kKeySizeCount ? kKeySizeTexts[value] : "";
}

void LoadSelfSignedSettings(const pagekit::JsonParserRef& data, SelfSignedCertSettings& record)
{
    std::string text;
    // Unknown or missing key sizes are kept as -1; KeySizeToSelect later picks the default for the
    // dialog.
    record.keySize = data.GetText(keyPath("KeySize"), text) == 1 ? KeySizeTextToValue(text) : -1;
    // Texts are cleared before each read, so a value from an earlier read does not survive a
    // missing key. The renewalRequested flag is not touched here.
    record.commonName.clear();
    data.GetText(keyPath("CommonName"), record.commonName);
    record.organization.clear();
    data.GetText(keyPath("Organization"), record.organization);
    record.notBefore.clear();
    data.GetText(keyPath("NotBefore"), record.notBefore);
    int years = -1;
    record.validityPeriod =
        data.GetText(keyPath("ValidityPreiod"), text) == 1 && readNumber(text, years) ? years : -1;

    // "minimum,maximum"; anything else keeps the edit's own limits.
    record.commonNameMinLength = kCommonNameMinLength;
    record.commonNameMaxLength = kCommonNameMaxLength;
    if (data.GetText(keyPath("CommonName_LenSpec"), text) == 1) {
        const std::size_t comma = text.find(',');
        int minimum = 0, maximum = 0;
        // "1,40" sets 1 and 40. "40,1" is refused for its order and "1, 40" for its space, and
        // both limits then keep their defaults; they are only ever replaced as a pair.
        if (comma != std::string::npos && readNumber(std::string_view(text).substr(0, comma), minimum) &&
            readNumber(std::string_view(text).substr(comma + 1), maximum) && minimum <= maximum &&
            maximum <= int(kMaxCommonNameText)) {
            record.commonNameMinLength = minimum;
            record.commonNameMaxLength = maximum;
        }
    }
    record.notBeforeRange.clear();
    data.GetText(keyPath("NotBefore_DateSpec"), record.notBeforeRange);
}

void StoreSelfSignedSettings(const SelfSignedCertSettings& record, const pagekit::JsonParserRef& data)
{
    // Without a request the printer's data stays as it was read. The organisation is not written
    // even with one, as the dialog only displays it.
    if (!record.renewalRequested) return;
    data.SetText(keyPath("KeySize"), KeySizeToText(record.keySize));
    data.SetText(keyPath("CommonName"), record.commonName);
    data.SetText(keyPath("NotBefore"), record.notBefore);
    data.SetText(keyPath("ValidityPreiod"),
                 record.validityPeriod < 0 ? "" : std::to_string(record.validityPeriod));
}

bool SameSelfSignedSettings(const SelfSignedCertSettings& current, const SelfSignedCertSettings& kept)
{
    // While no renewal is asked for, the other fields are not written and so do not count as
    // changes.
    if (!current.renewalRequested) return !kept.renewalRequested;
    return kept.renewalRequested && current.keySize == kept.keySize &&
        current.commonName == kept.commonName && current.organization == kept.organization &&
        current.notBefore == kept.notBefore && current.validityPeriod == kept.validityPeriod;
}

void FinishSelfSignedRenewal(SelfSignedCertSettings& record, int writeResult)
{
    // Only 1 counts as success; after any other result the request stays pending.
    if (writeResult == 1) record.renewalRequested = false;
}

std::string DefaultCommonNames(const std::string& ethernetMac, const std::string& wifiMac,
                               const std::string& ipAddress)
{
    // The Ethernet address is preferred, then the Wi-Fi one, then zeros, so the fixed positions
    // cut out below always exist.
    const std::string mac = readableMac(ethernetMac) ? ethernetMac
        : readableMac(wifiMac)                       ? wifiMac
                                                     : std::string("00:00:00:00:00:00");
    // The last three octets without their colons.
    const std::string six = mac.substr(9, 2) + mac.substr(12, 2) + mac.substr(15, 2);
    const std::string address = IsIpv4Text(ipAddress) ? ipAddress : std::string("192.168.192.168");
    // An address ending in AA:BB:CC gives "RUKNAAABBCC,TALVOAABBCC.local," followed by the IP
    // address.
    std::string names = "RUKNA" + six + ",TALVO" + six + ".local," + address;
    if (names.size() > kMaxCommonNameText) names.resize(kMaxCommonNameText);
    return names;
}

std::string InitialCommonNames(const SelfSignedCertSettings& record, const pagekit::JsonParserRef& data)
{
    // A stored name wins; the defaults are built only when the record has none.
    if (!record.commonName.empty()) return record.commonName;
    std::string ethernet, wifi, address;
    data.GetText("Setting/EthSts/MACAddress", ethernet);
    data.GetText("Setting/WifiSts/MACAddress", wifi);
    data.GetText("Setting/TcpIpCfg/IpV4/Ip", address);
    return DefaultCommonNames(ethernet, wifi, address);
}

bool IsIpv4Text(std::string_view text)
{
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        int value = 0;
        // An empty part, as between two dots in a row, fails in readNumber. Leading zeros pass as
        // long as the part has at most three digits.
        if (part.size() > 3 || !readNumber(part, value) || value > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Parts are counted to the end of the text, so both "1.2.3" and five parts are refused here.
    return parts == 4;
}

bool IsHostNameText(std::string_view text)
{
    // The first character must be a letter, so a malformed IPv4 address cannot pass as a host
    // name.
    if (text.empty() || !isLetter(text.front()) || !(isLetter(text.back()) || isDigit(text.back())))
        return false;
    for (char c : text)
        if (!isLetter(c) && !isDigit(c) && c != '-' && c != '.') return false;
    if (text.find('.') == std::string_view::npos) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::size_t length = (dot == std::string_view::npos ? text.size() : dot) - start;
        // Each label between dots needs 1 to 63 characters, which also refuses "a..b" and a
        // leading or trailing dot.
        if (length < 1 || length > 63) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool IsCommonNameText(std::string_view text, int minLength, int maxLength)
{
    const int length = int(text.size());
    // A minimum of 0 or less and a negative maximum each mean that there is no such limit.
    if ((minLength > 0 && length < minLength) || (maxLength >= 0 && length > maxLength)) return false;
    if (text.empty()) return true;   // only when there is no minimum
    int names = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view name =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // An empty name fails, so "a,,b" and "a," are refused although each of their characters
        // may be typed.
        if (++names > kMaxCommonNames || name.empty() || !(IsIpv4Text(name) || IsHostNameText(name)))
            return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

bool IsCommonNameCharAllowed(std::u16string_view text, char16_t ch)
{
    // One comma fewer than the number of names: with five names allowed, a comma is accepted while
    // the text holds at most three.
    if (ch == u',') return std::count(text.begin(), text.end(), u',') < kMaxCommonNames - 1;
    if (ch == u'-' || ch == u'.') return true;
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

bool ParseDatePart(const std::string& text, CivilDate& out)
{
    // Year up to the first "-", month up to the second, day up to the space (or the end).
    const std::size_t dash1 = text.find('-');
    // The test for a missing first dash matters, because npos + 1 wraps to 0 and would search from
    // the start again.
    const std::size_t dash2 = dash1 == std::string::npos ? dash1 : text.find('-', dash1 + 1);
    if (dash2 == std::string::npos) return false;
    const std::size_t space = text.find(' ', dash2 + 1);
    const std::string_view t(text);
    CivilDate d;
    // Each part must be a plain number and together they must form a real date, so "2023-02-29"
    // fails. On failure out is left as it was.
    if (!readNumber(t.substr(0, dash1), d.year) ||
        !readNumber(t.substr(dash1 + 1, dash2 - dash1 - 1), d.month) ||
        !readNumber(t.substr(dash2 + 1, space == std::string::npos ? t.npos : space - dash2 - 1), d.day) ||
        !realDate(d))
        return false;
    out = d;
    return true;
}

std::string NotBeforeText(const CivilDate& date)
{
    char text[32];
    // The time is always midnight. ParseDatePart reads this text back to the same date, since it
    // stops at the space.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", date.year, date.month, date.day);
    return text;
}

DateChoice NotBeforeChoice(const SelfSignedCertSettings& record, const CivilDate& today)
{
    DateChoice c;
    const std::size_t comma = record.notBeforeRange.find(',');
    if (comma != std::string::npos) {
        // Each side is read on its own, so a range with one readable date still limits that side.
        c.hasEarliest = ParseDatePart(record.notBeforeRange.substr(0, comma), c.earliest);
        c.hasLatest = ParseDatePart(record.notBeforeRange.substr(comma + 1), c.latest);
        // A range that ends before it starts would allow no date at all, so both bounds are
        // dropped.
        if (c.hasEarliest && c.hasLatest && before(c.latest, c.earliest)) c.hasEarliest = c.hasLatest = false;
    }
    // The stored date, or today when none can be read, is moved to the nearest bound: with the
    // range "2024-01-01,2024-12-31", a stored 2023-06-15 becomes 2024-01-01.
    if (!ParseDatePart(record.notBefore, c.date)) c.date = today;
    if (c.hasEarliest && before(c.date, c.earliest)) c.date = c.earliest;
    if (c.hasLatest && before(c.latest, c.date)) c.date = c.latest;
    return c;
}

int KeySizeToSelect(int keySize)
{
    return keySize >= 0 && keySize < kKeySizeCount ? keySize : kDefaultKeySize;
}

int ValidityToShow(int validityPeriod)
{
    // A negative period means none was read and shows as the minimum; others are brought into the
    // range the spin control allows.
    return validityPeriod < 0 ? kMinValidityYears
                              : std::clamp(validityPeriod, kMinValidityYears, kMaxValidityYears);
}

void ApplyDialogChoices(const DialogChoices& choices, SelfSignedCertSettings& record)
{
    // Without a renewal only the flag changes. The other fields keep the values last held, so the
    // page's summary still shows them.
    if (!choices.renew) {
        record.renewalRequested = false;
        return;
    }
    record.renewalRequested = true;
    record.keySize = choices.keySize;
    record.commonName = choices.commonName;
    record.notBefore = NotBeforeText(choices.notBefore);
    // Clamped here too, so the record stays within the limits whatever number the caller passes.
    record.validityPeriod = std::clamp(choices.validityYears, kMinValidityYears, kMaxValidityYears);
}

}   // namespace tlspage
