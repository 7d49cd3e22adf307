// The MICR line parsers: E-13B lines field by field (the two check layouts, the special transit,
// the transit taken from in front of a lone symbol, the serial found in front of, behind or inside
// the account), the delete-character flags, the transit check digit, the record queue, and CMC7
// lines.
#include "micr/data/CMicrData.h"

#include <gtest/gtest.h>

#include <thread>

namespace micr {

// Must stay in the namespace of MicrFields: googletest finds PrintTo by argument-dependent lookup,
// and without it a failed comparison would show the record as bytes instead of named fields.
void PrintTo(const MicrFields& f, std::ostream* os)
{
    *os << "raw \"" << f.rawData << "\" account \"" << f.accountNumber << "\" amount \"" << f.amount
              << "\" bank \"" << f.bankNumber << "\" serial \"" << f.serialNumber << "\" epc \"" << f.epc
              << "\" transit \"" << f.transitNumber << "\" type " << f.checkType << " country " << f.countryCode;
}

}   // namespace micr

namespace {

using micr::CMicrData;
using micr::MicrFields;

// Selects between Analyze and AnalyzeCMC7 in theOneRecord; both queue their result as the same
// MicrFields record.
enum class Font { E13B, CMC7 };

// The record one line gives (without verification, which answers 1 then).
MicrFields theOneRecord(Font font, const char* line, bool parse, DWORD deleteChar)
{
    // A new object for each line, so the count of 1 and the record read back can only come from
    // this call.
    CMicrData data;
    // Set before the line is analysed, so the flags are in force while its fields are made.
    data.SetDeleteChar(deleteChar);
    EXPECT_EQ(
        font == Font::E13B
            ? data.Analyze(line, parse ? CMicrData::Parse::Yes : CMicrData::Parse::No, CMicrData::Verify::No)
            : data.AnalyzeCMC7(line, parse ? CMicrData::Parse::Yes : CMicrData::Parse::No,
                               CMicrData::Verify::No),
        1);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
    // this one returns the record.
    EXPECT_EQ(data.GetDataCount(), 1);
    MicrFields got;
    data.GetData(got);
    return got;
}

// Runs check on every row of a table, each under the row's number and why.
template <class Row, size_t N, class Check> void eachRow(const Row (&rows)[N], Check check)
{
    // Row can be any struct with a printable member named why; N is deduced from the array, so a
    // new row needs no count changed.
    for (size_t i = 0; i < N; ++i) {
        // The trace lasts for one pass of the loop and also labels failures raised deeper down,
        // such as those inside theOneRecord. A fatal failure in check leaves only check, so the
        // remaining rows still run.
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].why);
        check(rows[i]);
    }
}

struct E13BRow {
    const char* line;
    // An OR of the CMicrData::kDelete... flags; 0 keeps dashes and blanks in the fields.
    DWORD deleteChar;
    MicrFields expected;   // raw, account, amount, bank, serial, epc, transit, check type, country
    const char* why;
};

TEST(MicrE13B, LinesFieldByField)
{
    // The bank is the fifth to eighth byte of the transit: 907150448 gives 5044 and 306498219
    // gives 9821. Row 10 shows why blanks must go first: the same bytes of "907 150 448" would be
    // "150 " with its blank. RawData is the line after normalising only, so T, O and A become
    // lower case and d becomes a dash, but the delete flags never shorten it. The country stays 99
    // in every row; the check type is 1 or 2, except 99 for the special transit in row 2.
    const E13BRow rows[] = {
        /* 0*/ {"t907150448t 4089157302o 0715 a0000012345a", 0,
                {"t907150448t 4089157302o 0715 a0000012345a", "4089157302", "0000012345", "5044", "0715", "",
                 "907150448", 1, 99},
                "personal check: the serial behind the on-us symbol"},
        /* 1*/ {"o006150o 1 t306498219t 40891573o a0000123456a", 0,
                {"o006150o 1 t306498219t 40891573o a0000123456a", "40891573", "0000123456", "9821", "006150", "1",
                 "306498219", 2, 99},
                "business check: the serial between on-us symbols in front, the EPC before the transit"},
        /* 2*/ {"T000008002T 1234O A0000001000A", 0,
                {"t000008002t 1234o a0000001000a", "", "", "0800", "1234", "", "000008002", 99, 99},
                "the special transit: no account, no amount"},
        /* 3*/ {"123456789t 4089157302o 0715 a0000012345a", 0,
                {"123456789t 4089157302o 0715 a0000012345a", "4089157302", "0000012345", "5678", "0715", "",
                 "123456789", 1, 99},
                "one transit symbol: the digits in front are the transit"},
        /* 4*/ {"5t 4089157302o 0715", 0, {"5t 4089157302o 0715", "4089157302", "", "", "0715", "5", "", 1, 99},
                "one digit in front of a lone transit symbol is the EPC"},
        /* 5*/ {"t1234567t 4089157302o 0715 a1a", 0,
                {"t1234567t 4089157302o 0715 a1a", "4089157302", "1", "", "0715", "", "1234567", 1, 99},
                "a transit of seven bytes has no bank"},
        /* 6*/ {"t907150448t 40d891d573o 0715 a0000012345a", CMicrData::kDeleteDashes,
                {"t907150448t 40-891-573o 0715 a0000012345a", "40891573", "0000012345", "5044", "0715", "",
                 "907150448", 1, 99},
                "dashes removed from the fields, kept in RawData"},
        /* 7*/ {"t907150448t 0715 4089157302o a0000012345a", 0,
                {"t907150448t 0715 4089157302o a0000012345a", "4089157302", "0000012345", "5044", "0715", "",
                 "907150448", 1, 99},
                "the serial written in front of the account"},
        /* 8*/ {"t907150448t o 0715 4089157302", 0,
                {"t907150448t o 0715 4089157302", "4089157302", "", "5044", "0715", "", "907150448", 1, 99},
                "the account behind the on-us symbol, its leading group the serial"},
        /* 9*/ {"t907150448t o07154089157302", 0,
                {"t907150448t o07154089157302", "4089157302", "", "5044", "0715", "", "907150448", 1, 99},
                "an unbroken account of fourteen digits: its first four the serial"},
        /*10*/ {"t907 150 448t 40 891 573o 0715", CMicrData::kDeleteSpaces | CMicrData::kDeleteDashes,
                {"t907 150 448t 40 891 573o 0715", "40891573", "", "5044", "0715", "", "907150448", 1, 99},
                "blanks removed from the fields before the bank is taken"},
        /*11*/ {"", 0, {"", "", "", "", "", "", "", 1, 99}, "an empty line: a record all the same"},
        /*12*/ {"?? t9?7150448t", 0, {"?? t9?7150448t", "", "", "5044", "", "", "9?7150448", 1, 99},
                "unreadable marks are plain bytes"},
    };
    eachRow(rows, [](const E13BRow& r) {
        // Compares the whole record, so a value that lands in the wrong field fails as surely as
        // one that is missing.
        EXPECT_EQ(theOneRecord(Font::E13B, r.line, true, r.deleteChar), r.expected);
    });
}

// The check digit makes the sum of the digits, weighted 3, 7, 1 in turn, a multiple of ten. For
// 907150448 that is 27+0+7+3+35+0+12+28+8 = 120, which passes; a last digit of 7 gives 119 and
// fails.
TEST(MicrE13B, TheTransitCheckDigit)
{
    const struct {
        const char* line;
        bool parse;
        // What Analyze answers: 0 only for a transit of exactly nine digits whose check digit is
        // wrong. Digits are counted, not bytes, so the ten bytes of 90715-0448 are still tested
        // while the ten digits of row 3 are not.
        int result;
        const char* why;
    } rows[] = {
        /* 0*/ {"t907150448t", true, 1, "passes"},
        /* 1*/ {"t907150447t", true, 0, "a wrong check digit"},
        /* 2*/ {"t90715044t", true, 1, "eight digits: not tested"},
        /* 3*/ {"t9071504480t", true, 1, "ten digits: not tested"},
        /* 4*/ {"t90715-0448t", true, 1, "a dash kept in the transit: its nine digits pass"},
        /* 5*/ {"t90715-0447t", true, 0, "...or fail"},
        /* 6*/ {"t907150447t", false, 1, "unparsed: no transit to test"},
    };
    // The row struct has no name, so the lambda has to take it as auto.
    eachRow(rows, [](const auto& r) {
        CMicrData data;
        EXPECT_EQ(data.Analyze(r.line, r.parse ? CMicrData::Parse::Yes : CMicrData::Parse::No,
                               CMicrData::Verify::Yes),
                  r.result);
        // A line that fails the check digit is queued all the same: rows 1 and 5 answer 0 and
        // still count one record. A caller that does not want it has to remove it.
        EXPECT_EQ(data.GetDataCount(), 1);
    });
}

// First in, first out; an index at the count changes nothing; -1 empties; an empty queue reads
// as empty strings and 99, 99; the unparsed record is the normalised line alone.
TEST(MicrE13B, TheRecordQueue)
{
    CMicrData data;
    MicrFields got;
    data.GetData(got);
    EXPECT_EQ(got, MicrFields{});
    // The comparison above would hold with whatever defaults MicrFields has; these two lines pin
    // them to 99.
    EXPECT_EQ(got.checkType, 99u);
    EXPECT_EQ(got.countryCode, 99u);

    data.Analyze("t907150448t 4089157302o 0715 a0000012345a", CMicrData::Parse::Yes, CMicrData::Verify::No);
    // Unparsed, the line keeps its outer blanks, and the check type stays 99 where a parsed line
    // without a transit gets 1.
    data.Analyze(" T1D2 ", CMicrData::Parse::No, CMicrData::Verify::No);
    data.Analyze("t306498219t", CMicrData::Parse::Yes, CMicrData::Verify::No);
    // Fatal, because the removals below rely on indexes 0 to 2 being filled.
    ASSERT_EQ(data.GetDataCount(), 3);
    data.RemoveData(3);
    EXPECT_EQ(data.GetDataCount(), 3);
    data.RemoveData(0);
    data.GetData(got);
    EXPECT_EQ(got, (MicrFields{" t1-2 ", "", "", "", "", "", "", 99, 99}));
    // Two records are left, so this removes index 1, the newest, and the head read next must be
    // unchanged.
    data.RemoveData(data.GetDataCount() - 1);
    data.GetData(got);
    EXPECT_EQ(got.rawData, " t1-2 ");
    data.RemoveData(-1);
    EXPECT_EQ(data.GetDataCount(), 0);
}

// The read side and the application side at once: every line one record, none lost.
TEST(MicrE13B, ReadsAndHandOutsOnTwoThreads)
{
    // Shared by both threads with no lock in the test, so the queue has to do its own locking.
    CMicrData data;
    constexpr int kLines = 500;
    std::thread reader([&] {
        for (int i = 0; i < kLines; ++i)
            data.Analyze("t907150448t 4089157302o 0715 a0000012345a", CMicrData::Parse::Yes,
                         CMicrData::Verify::Yes);
    });
    int handedOut = 0;
    while (handedOut < kLines) {
        // Checking, reading and removing are three separate calls. That works because this thread
        // alone removes and the reader only appends, so the head cannot change between GetData and
        // RemoveData(0).
        if (data.GetDataCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        MicrFields got;
        data.GetData(got);
        // Not an ASSERT: returning here would destroy a thread not yet joined, which ends the
        // process.
        EXPECT_EQ(got.transitNumber, "907150448");
        data.RemoveData(0);
        ++handedOut;
    }
    reader.join();
    // Read after the join, when no more lines can arrive; a remainder would mean that some line
    // gave more than one record.
    EXPECT_EQ(data.GetDataCount(), 0);
}

// Has no delete flags; the test passes 0 for every row.
struct Cmc7Row {
    const char* line;
    bool parse;
    MicrFields expected;
    const char* why;
};

TEST(MicrCMC7, LinesFieldByField)
{
    // Parsing drops blanks and rewrites the symbols in RawData: = to a, ^ to r, / to i, # to t and
    // > to u. The bank is the first three digits of the serial, so 5540123 gives 554. Row 3 shows
    // the order, from the end of the line backwards: the amount is already stored when the
    // overlong account stops the parse, and the serial and transit stay empty. Country 4 and check
    // type 99 are set even when nothing is found.
    const Cmc7Row rows[] = {
        /* 0*/ {"=5540123=0987654321^30649821906/0000001500#", true,
                {"a5540123a0987654321r30649821906i0000001500t", "30649821906", "0000001500", "554", "5540123", "",
                 "0987654321", 99, 4},
                "every field"},
        /* 1*/ {"=5540123=0987654321^30649821906/", true,
                {"a5540123a0987654321r30649821906i", "30649821906", "", "554", "5540123", "", "0987654321", 99, 4},
                "no amount"},
        /* 2*/ {">12>345678=", true, {"u12u345678a", "", "", "345", "345678", "", "12", 99, 4}, "serial and transit"},
        /* 3*/ {"=5540123=0987654321^306498219061234567890/0000001500#", true,
                {"a5540123a0987654321r306498219061234567890i0000001500t", "", "0000001500", "", "", "", "", 99, 4},
                "a 21-digit account ends the parse after the amount"},
        /* 4*/ {"=5540123=0987654321^30649821906/0000001500", true,
                {"a5540123a0987654321r30649821906i0000001500", "", "", "", "", "", "", 99, 4},
                "another last byte: RawData alone"},
        /* 5*/ {" =12= ", true, {"a12a", "", "", "", "", "", "", 99, 4}, "'=' at the end, no '>': nothing found"},
        /* 6*/ {"   ", true, {"", "", "", "", "", "", "", 99, 4}, "blanks only"},
        /* 7*/ {"=5540123=0987654321^30649821906/0000001500#", false,
                {"=5540123=0987654321^30649821906/0000001500#", "", "", "", "", "", "", 99, 4}, "the parse flag off"},
        /* 8*/ {"D=12=", false, {"-=12=", "", "", "", "", "", "", 99, 4}, "unparsed: normalised as E-13B"},
    };
    eachRow(rows,
            [](const Cmc7Row& r) { EXPECT_EQ(theOneRecord(Font::CMC7, r.line, r.parse, 0), r.expected); });
}

}   // namespace
