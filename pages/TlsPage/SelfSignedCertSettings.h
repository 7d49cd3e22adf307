// The self-signed certificate the printer makes for its secure server: the record the SSL/TLS page
// keeps under "Setting/CertCfg/SelfSignedCertUpdate/", and the rules of the dialog that edits it
// (common names, key sizes, dates, validity), all without windows. A renewal is asked for only by
// the dialog; reading the printer leaves the request as it is, and a batch write that carried it
// and ended with success clears it, so that later saves do not make another certificate.
#pragma once

#include "pagekit/FrameworkUtil.h"

#include <string>
#include <string_view>

namespace tlspage {

constexpr int kCommonNameMinLength = 1;   // without "CommonName_LenSpec"
constexpr int kCommonNameMaxLength = 64;
constexpr int kMaxCommonNames = 5;   // four commas
constexpr int kMinValidityYears = 1;
constexpr int kMaxValidityYears = 10;
constexpr int kDefaultKeySize = 1;   // "RSA 2048bit - SHA-256", for an unknown key size
constexpr std::size_t kMaxCommonNameText = 255;

extern const char* const kSelfSignedCertPath;   // "Setting/CertCfg/SelfSignedCertUpdate/"

struct SelfSignedCertSettings {
    bool renewalRequested = false;
    int keySize = -1;   // 0 to 6 as KeySizeTextToValue, -1 unknown
    std::string commonName;
    std::string organization;   // shown only
    std::string notBefore;      // "YYYY-MM-DD hh:mm:ss" as the printer gives it
    int validityPeriod = -1;    // years, -1 unknown
    int commonNameMinLength = kCommonNameMinLength;
    int commonNameMaxLength = kCommonNameMaxLength;
    std::string notBeforeRange;   // "earliest,latest" as the printer gives it
    bool operator==(const SelfSignedCertSettings& o) const = default;
};

// "RSA 1024bit - SHA-1" 0, "RSA 2048bit - SHA-256" 1, "RSA 3072bit - SHA-256" 2,
// "EC 256bit - SHA-256" 3, "RSA 4096bit - SHA-384" 4, "EC 384bit - SHA-384" 5,
// "EC 521bit - SHA-512" 6; any other text -1, and -1 writes as the empty text.
int KeySizeTextToValue(const std::string& text);
std::string KeySizeToText(int value);

// Reads every key but the renewal request, which stays as it is.
void LoadSelfSignedSettings(const pagekit::JsonParserRef& data, SelfSignedCertSettings& record);
// Writes "KeySize", "CommonName", "NotBefore" and "ValidityPreiod" only while a renewal is asked
// for; never the organisation or the specs.
void StoreSelfSignedSettings(const SelfSignedCertSettings& record, const pagekit::JsonParserRef& data);
// Without a renewal request on both sides the records count as equal when neither asks for one.
bool SameSelfSignedSettings(const SelfSignedCertSettings& current, const SelfSignedCertSettings& kept);
// The end of a batch write: a request carried by a write that succeeded (1) is done.
void FinishSelfSignedRenewal(SelfSignedCertSettings& record, int writeResult);

// ---- the dialog's rules ----

// "RUKNA<six>,TALVO<six>.local,<address>": six the last three octets of the first readable MAC
// address (Ethernet, then Wi-Fi, else 00:00:00:00:00:00; readable is xx:xx:xx:xx:xx:xx in hex),
// the address the printer's IPv4 address when it is a dotted address, else 192.168.192.168.
std::string DefaultCommonNames(const std::string& ethernetMac, const std::string& wifiMac,
                               const std::string& ipAddress);
// What the common-name edit starts with: the stored names, or the default when they are empty.
std::string InitialCommonNames(const SelfSignedCertSettings& record, const pagekit::JsonParserRef& data);

// One to five names separated by ",", each a dotted IPv4 address or a host name (a letter
// first, a letter or digit last, letters, digits, "-" and "." only, labels of 1 to 63 when it
// has dots), the whole text within the length limits.
bool IsCommonNameText(std::string_view text, int minLength, int maxLength);
bool IsIpv4Text(std::string_view text);
bool IsHostNameText(std::string_view text);
// Typing ch at the end of text: no space ever, no fifth comma; ",", "-", ".", letters and digits.
bool IsCommonNameCharAllowed(std::u16string_view text, char16_t ch);

struct CivilDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CivilDate& o) const = default;
};
// The date part of "YYYY-MM-DD hh:mm:ss" (the time is not looked at); false for no real date.
bool ParseDatePart(const std::string& text, CivilDate& out);
// "%04d-%02d-%02d 00:00:00".
std::string NotBeforeText(const CivilDate& date);

// The picker's range and date. A side of the range the printer gives no date for stays open; a
// range with fewer than two parts leaves both open. The date is the stored one, or today when it
// gives none, kept within the range.
struct DateChoice {
    bool hasEarliest = false, hasLatest = false;
    CivilDate earliest, latest, date;
};
DateChoice NotBeforeChoice(const SelfSignedCertSettings& record, const CivilDate& today);

// The key list's selection on opening: the stored key size, or "RSA 2048bit - SHA-256" when it
// is unknown.
int KeySizeToSelect(int keySize);
// The validity the up-down control starts at: the stored years within 1 to 10 (1 when unknown).
int ValidityToShow(int validityPeriod);

// OK: with the box checked the record takes the choices and asks for a renewal; unchecked it only
// drops the request.
struct DialogChoices {
    bool renew = false;
    int keySize = -1;
    std::string commonName;
    CivilDate notBefore;
    int validityYears = 0;
};
void ApplyDialogChoices(const DialogChoices& choices, SelfSignedCertSettings& record);

}   // namespace tlspage
