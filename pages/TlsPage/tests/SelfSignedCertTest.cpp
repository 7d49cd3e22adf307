// The self-signed certificate record and the rules of its dialog, without windows: what a load
// reads and a store writes, the default common names, which names and characters pass, the date
// range and the OK step.
#include "pages/TlsPage/SelfSignedCertSettings.h"
#include "pagekit/tests/MapParser.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace tlspage;
using pvtest::MapParser;

// Runs the settings record and the dialog's rule functions on in-memory key maps. A record travels
// one path through the tests: LoadSelfSignedSettings fills it from a MapParser, ApplyDialogChoices
// puts the user's choices in, StoreSelfSignedSettings writes keys into a second map, and
// FinishSelfSignedRenewal takes the result of the write. The flag renewalRequested steers that
// path: it decides whether a store writes keys and whether differing values count in a comparison.
// The rule tests are tables, and a failure names its row.
const std::string P = "Setting/CertCfg/SelfSignedCertUpdate/";

// Returned by value, so a test can overwrite or erase a key without touching what the next caller
// gets.
std::map<std::string, std::string> printer()
{
    return {
        {P + "KeySize", "EC 384bit - SHA-384"},
        {P + "CommonName", "printer1,10.0.0.5"},
        {P + "Organization", "TALVO"},
        {P + "NotBefore", "2026-01-01 00:00:00"},
        {P + "ValidityPreiod", "10"},
        {P + "CommonName_LenSpec", "1,255"},
        {P + "NotBefore_DateSpec", "2000-01-01 00:00:00,2037-12-31 23:59:59"},
    };
}

TEST(SelfSignedCertSettings, LoadReadsEveryKeyAndKeepsTheRequest)
{
    MapParser held;
    held.values = printer();
    SelfSignedCertSettings r;
    // Set before the load on purpose: a load that began by resetting the whole record would lose
    // the flag and fail here.
    r.renewalRequested = true;
    LoadSelfSignedSettings(pagekit::JsonParserRef(&held), r);
    EXPECT_TRUE(r.renewalRequested) << "reading the printer leaves the request";
    // Key sizes are numbers from 0 to 6; "EC 384bit - SHA-384" is 5, while 1 stands for RSA
    // 2048bit - SHA-256 and 3 for EC 256bit - SHA-256.
    EXPECT_EQ(r.keySize, 5);
    EXPECT_EQ(r.commonName, "printer1,10.0.0.5");
    EXPECT_EQ(r.organization, "TALVO");
    EXPECT_EQ(r.notBefore, "2026-01-01 00:00:00");
    EXPECT_EQ(r.validityPeriod, 10);
    EXPECT_EQ(r.commonNameMinLength, 1);
    EXPECT_EQ(r.commonNameMaxLength, 255);

    // Unreadable values stay unknown; specs the edit cannot use keep its own limits.
    struct Row {
        // Given without the prefix P. Only this key departs from printer(), so the untouched
        // expectations stay at 5, 10, 1 and 255.
        const char* key;
        const char* value;   // nullptr: the key is missing
        // For key size and validity -1 means unknown. The length limits have no unknown state and
        // fall back to 1 and 64.
        int keySize, validity, minLength, maxLength;
        const char* source;
    };
    // The length spec is taken or dropped as a pair: "10,5" holds two good numbers, yet the result
    // is 1 and 64, not 10 and 64. A minimum of 0 is usable, and it is what lets an empty name
    // field pass.
    const Row rows[] = {
        /* 0 */ {"KeySize", "RSA 512bit - SHA-1", -1, 10, 1, 255, "a text outside the key sizes"},
        /* 1 */ {"KeySize", nullptr, -1, 10, 1, 255, "no key size"},
        /* 2 */ {"ValidityPreiod", "", 5, -1, 1, 255, "an empty validity"},
        /* 3 */ {"ValidityPreiod", "3y", 5, -1, 1, 255, "not a number"},
        /* 4 */ {"CommonName_LenSpec", nullptr, 5, 10, 1, 64, "no spec: 1 and 64"},
        /* 5 */ {"CommonName_LenSpec", "32", 5, 10, 1, 64, "a spec without a comma"},
        /* 6 */ {"CommonName_LenSpec", "10,5", 5, 10, 1, 64, "minimum above maximum"},
        /* 7 */ {"CommonName_LenSpec", "0,128", 5, 10, 0, 128, "a spec it can use"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Rebuilt for each row, because the row before may have erased or changed a key.
        held.values = printer();
        if (rows[i].value)
            held.values[P + rows[i].key] = rows[i].value;
        else
            held.values.erase(P + rows[i].key);
        // A new record each time, so that nothing loaded by an earlier row can meet the
        // expectations.
        SelfSignedCertSettings s;
        LoadSelfSignedSettings(pagekit::JsonParserRef(&held), s);
        EXPECT_EQ(s.keySize, rows[i].keySize) << "row " << i << " " << rows[i].source;
        EXPECT_EQ(s.validityPeriod, rows[i].validity) << "row " << i;
        EXPECT_EQ(s.commonNameMinLength, rows[i].minLength) << "row " << i;
        EXPECT_EQ(s.commonNameMaxLength, rows[i].maxLength) << "row " << i;
    }
}

TEST(SelfSignedCertSettings, StoreWritesTheFourRenewalKeysOnlyWhenAskedFor)
{
    // The first map plays the printer, the second collects what a save would send. Keeping them
    // apart makes an empty request mean that nothing was written.
    MapParser held, request;
    held.values = printer();
    SelfSignedCertSettings r;
    LoadSelfSignedSettings(pagekit::JsonParserRef(&held), r);
    StoreSelfSignedSettings(r, pagekit::JsonParserRef(&request));
    EXPECT_TRUE(request.values.empty());

    // The choices are the update tick, key size, names, date and years. Key size 3 becomes "EC
    // 256bit - SHA-256" and the date gets midnight as its time.
    ApplyDialogChoices({true, 3, "printer1,10.0.0.5", {2026, 12, 19}, 3}, r);
    StoreSelfSignedSettings(r, pagekit::JsonParserRef(&request));
    const std::map<std::string, std::string> expected = {
        {P + "KeySize", "EC 256bit - SHA-256"},
        {P + "CommonName", "printer1,10.0.0.5"},
        {P + "NotBefore", "2026-12-19 00:00:00"},
        {P + "ValidityPreiod", "3"},
    };
    // Comparing whole maps makes a surplus key fail as well as a wrong value.
    EXPECT_EQ(request.values, expected) << "never the organisation or the specs";

    // The write that carried the request ended: a failed one keeps it, a successful one ends it.
    FinishSelfSignedRenewal(r, -5000);
    // With the flag kept after -5000, the next store writes the same keys again; the result 1
    // counts as success and clears it.
    EXPECT_TRUE(r.renewalRequested);
    FinishSelfSignedRenewal(r, 1);
    EXPECT_FALSE(r.renewalRequested);
    // The keys of the earlier store are still in the map and would hide whether the next one
    // writes any.
    request.values.clear();
    StoreSelfSignedSettings(r, pagekit::JsonParserRef(&request));
    EXPECT_TRUE(request.values.empty()) << "a second save sends no renewal keys";
}

TEST(SelfSignedCertSettings, OkUncheckedLeavesTheRecordAndComparingFollowsTheRequest)
{
    MapParser held;
    held.values = printer();
    SelfSignedCertSettings kept;
    LoadSelfSignedSettings(pagekit::JsonParserRef(&held), kept);
    SelfSignedCertSettings current = kept;
    ApplyDialogChoices({false, 0, "other", {2030, 1, 1}, 7}, current);
    EXPECT_EQ(current, kept) << "unchecked OK changes nothing but the request";
    EXPECT_TRUE(SameSelfSignedSettings(current, kept));

    current.commonName = "changed";
    EXPECT_TRUE(SameSelfSignedSettings(current, kept)) << "without a request the values do not count";
    ApplyDialogChoices({true, 1, "printer1", {2026, 12, 19}, 3}, current);
    EXPECT_FALSE(SameSelfSignedSettings(current, kept));
    // The copy carries the request too. Once both records ask, the values decide: 3 years against
    // 4 is a difference.
    SelfSignedCertSettings asked = current;
    EXPECT_TRUE(SameSelfSignedSettings(current, asked));
    asked.validityPeriod = 4;
    EXPECT_FALSE(SameSelfSignedSettings(current, asked));
    // The same kind of pair as above with the arguments swapped, so looking at the request of only
    // one side is not enough.
    EXPECT_FALSE(SameSelfSignedSettings(kept, current)) << "the kept record asked, the current one not";
}

// The last six digits of the MAC address, without colons, follow both RUKNA and TALVO:
// 00:26:AB:12:34:56 gives 123456. The Ethernet address is tried first, then the Wi-Fi one, then
// 000000; an unreadable IP address becomes 192.168.192.168.
TEST(SelfSignedCertDialogRules, DefaultCommonNames)
{
    struct Row {
        const char* ethernet;
        const char* wifi;
        const char* ip;
        const char* expected;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"00:26:AB:12:34:56", "", "10.0.0.5", "RUKNA123456,TALVO123456.local,10.0.0.5",
                 "the dialog's example"},
        /* 1 */ {"", "", "", "RUKNA000000,TALVO000000.local,192.168.192.168", "nothing readable"},
        /* 2 */
        {"00:26", "", "10.0.0.5", "RUKNA000000,TALVO000000.local,10.0.0.5", "a cut MAC is unreadable"},
        /* 3 */
        {"00:26", "00:11:62:2a:3b:4c", "", "RUKNA2a3b4c,TALVO2a3b4c.local,192.168.192.168",
         "then the Wi-Fi MAC, as it is written"},
        /* 4 */
        {"00-26-AB-12-34-56", "", "10.0.0", "RUKNA000000,TALVO000000.local,192.168.192.168",
         "other separators, an address cut short"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string names = DefaultCommonNames(rows[i].ethernet, rows[i].wifi, rows[i].ip);
        EXPECT_EQ(names, rows[i].expected) << "row " << i << " " << rows[i].source;
        // 64 is the limit used when the printer sends no usable spec, so the default has to fit
        // it. The longest default in the table has 45 characters.
        EXPECT_TRUE(IsCommonNameText(names, 1, 64)) << "row " << i << ": the default passes";
    }

    // The stored names are shown; the default only when they are empty.
    MapParser held;
    // No Wi-Fi key is present: a readable Ethernet address is enough for the default.
    held.values = {{"Setting/EthSts/MACAddress", "00:26:AB:12:34:56"},
                   {"Setting/TcpIpCfg/IpV4/Ip", "10.0.0.5"}};
    SelfSignedCertSettings r;
    EXPECT_EQ(InitialCommonNames(r, pagekit::JsonParserRef(&held)), "RUKNA123456,TALVO123456.local,10.0.0.5");
    r.commonName = "printer1";
    EXPECT_EQ(InitialCommonNames(r, pagekit::JsonParserRef(&held)), "printer1");
}

TEST(SelfSignedCertDialogRules, CommonNames)
{
    // One character more than a label of a dotted name may have, but exactly the maximum of 64 for
    // the whole text.
    const std::string label64(64, 'a');
    struct Row {
        std::string text;
        int minLength, maxLength;
        bool valid;
        const char* source;
    };
    const Row rows[] = {
        /*  0 */ {"printer1,10.0.0.5", 1, 64, true, "a host name and an address"},
        /*  1 */ {"printer1,", 1, 64, false, "an empty last name"},
        /*  2 */ {"1printer", 1, 64, false, "a host name starts with a letter"},
        /*  3 */ {"300.1.1.1", 1, 64, false, "no address and, starting with a digit, no host name"},
        /*  4 */ {label64 + ".local", 1, 255, false, "a dotted name with a 64-character label"},
        /*  5 */ {label64, 1, 64, true, "a single 64-character name within the limits"},
        /*  6 */ {label64 + "a", 1, 64, false, "one character over the maximum"},
        /*  7 */ {std::string(63, 'a') + ".b", 1, 255, true, "labels of 63 are fine"},
        /*  8 */ {"a,b,c,d,e", 1, 64, true, "five names"},
        /*  9 */ {"a,b,c,d,e,f", 1, 64, false, "six names"},
        /* 10 */ {"", 1, 64, false, "empty with a minimum"},
        /* 11 */ {"", 0, 64, true, "empty without one"},
        /* 12 */ {"printer-", 1, 64, false, "the last character is a letter or digit"},
        /* 13 */ {"print_er", 1, 64, false, "host names hold letters, digits, - and ."},
        /* 14 */ {"printer..shop", 1, 64, false, "an empty label"},
        /* 15 */ {"10.0.0.5.1", 1, 64, false, "five address parts, a digit first"},
        /* 16 */ {"10.0.0.255,ab-cd.example", 1, 64, true, "an address at its top and a dashed name"},
        /* 17 */ {"printer1,,printer2", 1, 64, false, "an empty name between"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(IsCommonNameText(rows[i].text, rows[i].minLength, rows[i].maxLength), rows[i].valid)
            << "row " << i << " " << rows[i].source;
}

TEST(SelfSignedCertDialogRules, TypedCharacters)
{
    struct Row {
        const char16_t* text;
        // The character about to be typed; text is what the field already holds.
        char16_t ch;
        bool allowed;
        const char* source;
    };
    // Commas already in the text are counted: "a,b,c,d" has three and takes a fourth for a fifth
    // name, "a,b,c,d,e" has four and takes no more. The filter is looser than IsCommonNameText,
    // because a half-typed name must be possible: a dash after "printer" is let in, though
    // "printer-" would not pass as a finished name.
    const Row rows[] = {
        /* 0 */ {u"a,b,c,d", u',', true, "a fourth comma"},
        /* 1 */ {u"a,b,c,d,e", u',', false, "a fifth comma is refused"},
        /* 2 */ {u"", u' ', false, "a space at the start"},
        /* 3 */ {u"printer1,", u' ', false, "a space after a comma"},
        /* 4 */ {u"printer1", u' ', false, "a space anywhere"},
        /* 5 */ {u"printer", u'-', true, "dash"},
        /* 6 */ {u"printer", u'.', true, "dot"},
        /* 7 */ {u"printer", u'_', false, "underscore"},
        /* 8 */ {u"printer", u'\u00e9', false, "a letter outside ASCII"},
        /* 9 */ {u"", u'Z', true, "letters and digits"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(IsCommonNameCharAllowed(rows[i].text, rows[i].ch), rows[i].allowed)
            << "row " << i << " " << rows[i].source;
}

TEST(SelfSignedCertDialogRules, KeySizesValidityAndDates)
{
    // The round trip also shows that no two of the seven values share a text, since the way back
    // could then return only one of them.
    for (int v = 0; v <= 6; ++v) EXPECT_EQ(KeySizeTextToValue(KeySizeToText(v)), v);
    EXPECT_EQ(KeySizeToText(-1), "");
    EXPECT_EQ(KeySizeToSelect(-1), 1) << "an unknown key size preselects RSA 2048 with SHA-256";
    // 0 is a real key size and must not be treated like the unknown -1.
    EXPECT_EQ(KeySizeToSelect(0), 0);
    // The years shown are held to 1 through 10, so unknown and 0 both become 1 and 11 becomes 10.
    EXPECT_EQ(ValidityToShow(-1), 1);
    EXPECT_EQ(ValidityToShow(11), 10);
    EXPECT_EQ(ValidityToShow(0), 1);
    EXPECT_EQ(ValidityToShow(7), 7);
    SelfSignedCertSettings r;
    // Applying the choices holds the years to the same range, so 11 is recorded as 10.
    ApplyDialogChoices({true, 1, "printer1", {2026, 12, 19}, 11}, r);
    EXPECT_EQ(r.validityPeriod, 10);

    // Handed in rather than read from the clock, so the expected dates hold on any day.
    const CivilDate today{2026, 12, 19};
    struct Row {
        const char* notBefore;
        const char* range;
        bool hasEarliest, hasLatest;
        CivilDate date;
        const char* source;
    };
    // The stored date, or today when it is unreadable, is chosen first and then moved into the
    // range. In row 4 2026-02-29 does not exist, so today, 2026-12-19, is taken and then pulled
    // back to the latest date, 2026-06-30. Row 1 has a readable date but no second part, so
    // neither side is bounded; in row 4 the two parts are judged separately and only the readable
    // one counts.
    const Row rows[] = {
        /* 0 */ {"2026-01-01 00:00:00",
                 "2000-01-01 00:00:00,2037-12-31 23:59:59",
                 true,
                 true,
                 {2026, 1, 1},
                 "the stored date within the printer's range"},
        /* 1 */
        {"2026-01-01 00:00:00",
         "2000-01-01 00:00:00",
         false,
         false,
         {2026, 1, 1},
         "fewer than two parts leave the range open"},
        /* 2 */
        {"garbage",
         "2000-01-01 00:00:00,2037-12-31 23:59:59",
         true,
         true,
         {2026, 12, 19},
         "no stored date: today"},
        /* 3 */
        {"1990-05-05 00:00:00",
         "2000-01-01 00:00:00,2037-12-31 23:59:59",
         true,
         true,
         {2000, 1, 1},
         "kept within the range"},
        /* 4 */
        {"2026-02-29 00:00:00",
         "x,2026-06-30 00:00:00",
         false,
         true,
         {2026, 6, 30},
         "no leap day in 2026, today after the latest; a side without a date is open"},
        /* 5 */ {"2028-2-29 10:00:00", "", false, false, {2028, 2, 29}, "the numbers need no leading zeros"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SelfSignedCertSettings s;
        s.notBefore = rows[i].notBefore;
        s.notBeforeRange = rows[i].range;
        const DateChoice c = NotBeforeChoice(s, today);
        EXPECT_EQ(c.hasEarliest, rows[i].hasEarliest) << "row " << i << " " << rows[i].source;
        EXPECT_EQ(c.hasLatest, rows[i].hasLatest) << "row " << i;
        EXPECT_EQ(c.date, rows[i].date)
            << "row " << i << ": " << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
    // Writing pads month and day to two digits, although reading also accepts "2028-2-29".
    EXPECT_EQ(NotBeforeText({2026, 1, 5}), "2026-01-05 00:00:00");
}

}   // namespace
