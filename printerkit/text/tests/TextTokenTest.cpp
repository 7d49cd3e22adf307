// The tokenizer of print data: every sequence of the vocabulary, its numbers, lengths and attached
// data, the edge cases of recognition, and the control sets.
#include "platform/opos/OposConstants.h"
#include "printerkit/text/tests/TextFixture.h"

#include <cstring>
#include <set>

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// One row is one NextToken call on fresh data. Code 0 means that the bytes are plain text, and
// number -1 that the sequence carried no number. The text ahead of a control belongs to the same
// token as the control, so next lies after the control and the data attached to it.
struct TokenRow {
    const char* data;
    size_t size;   // 0: strlen
    LONG result, code, number;
    size_t text;   // bytes of text before the control
    const char* attached;
    size_t next;   // where the next token starts
    const char* why;
};

#define E "\x1b|"
// The leading digit of a code follows the shape of the sequence: 1, 2, 3 and 6 stand for one to
// four characters without a number, 4, 5 and 7 for one to three letters that may take one. CR and
// LF together give 13 x 256 + 10 = 3338 in either order. Attached data is limited to what is there
// and a count to 65535; ESC|E reports either case with 106, while ESC|dL in row 57 meets both
// without an error.
const TokenRow kTokens[] = {
    /*  0*/ {"\t", 0, 0, 9, 0, 0, "", 1, "HT"},
    /*  1*/ {"\n", 0, 0, 10, 0, 0, "", 1, "LF"},
    /*  2*/ {"\r", 0, 0, 13, 0, 0, "", 1, "a lone final CR is 13"},
    /*  3*/ {"\r\n", 0, 0, 3338, 0, 0, "", 2, "CR LF one token"},
    /*  4*/ {"\n\r", 0, 0, 3338, 0, 0, "", 2, "LF CR one token"},
    /*  5*/ {E "N", 0, 0, 0x1000, -1, 0, "", 3, "normal"},
    /*  6*/ {E "tL", 0, 0, 0x2000, -1, 0, "", 4, "top logo"},
    /*  7*/ {E "bL", 0, 0, 0x2001, -1, 0, "", 4, "bottom logo"},
    /*  8*/ {E "sL", 0, 0, 0x2002, -1, 0, "", 4, "stamp"},
    /*  9*/ {E "bC", 0, 0, 0x2003, -1, 0, "", 4, "ESC|bC as the last four bytes"},
    /* 10*/ {E "iC", 0, 0, 0x2004, -1, 0, "", 4, "italic"},
    /* 11*/ {E "cA", 0, 0, 0x2005, -1, 0, "", 4, "centre"},
    /* 12*/ {E "rA", 0, 0, 0x2006, -1, 0, "", 4, "right"},
    /* 13*/ {E "lA", 0, 0, 0x2007, -1, 0, "", 4, "left"},
    /* 14*/ {E "rvC", 0, 0, 0x3000, -1, 0, "", 5, "the second letter decides: not rC"},
    /* 15*/ {E "tbC", 0, 0, 0x3001, -1, 0, "", 5, "subscript"},
    /* 16*/ {E "tpC", 0, 0, 0x3002, -1, 0, "", 5, "superscript"},
    /* 17*/ {E "!bC", 0, 0, 0x3003, -1, 0, "", 5, "bold off"},
    /* 18*/ {E "!iC", 0, 0, 0x3004, -1, 0, "", 5, "italic off"},
    /* 19*/ {E "!uC", 0, 0, 0x3005, -1, 0, "", 5, "underline off"},
    /* 20*/ {E "P", 0, 0, 0x4000, -1, 0, "", 3, "cut without a number"},
    /* 21*/ {E "50P", 0, 0, 0x4000, 50, 0, "", 5, "cut 50"},
    /* 22*/ {E "7B", 0, 0, 0x4001, 7, 0, "", 4, "bitmap"},
    /* 23*/ {E "2C", 0, 0, 0x4002, 2, 0, "", 4, "ESC|2C length 4"},
    /* 24*/ {E "*2C", 0, 0, 0x4002, 2, 0, "", 5, "ESC|*2C length 5"},
    /* 25*/ {E "C", 0, 0, 0x4002, -1, 0, "", 3, "ESC|C number -1"},
    /* 26*/ {E "3Eabc", 0, 0, 0x4003, 3, 0, "abc", 7, "embedded data attached"},
    /* 27*/ {"xyz" E "5Eab", 0, 106, 0x4003, 5, 3, "ab", 9, "five announced, two there: nothing left"},
    /* 28*/ {E "4Rsabe!", 0, 0, 0x4004, 4, 0, "sabe", 8, "barcode parameters attached"},
    /* 29*/ {E "2fP", 0, 0, 0x5000, 2, 0, "", 5, "feed and cut"},
    /* 30*/ {E "50sP", 0, 0, 0x5001, 50, 0, "", 6, "feed, cut, stamp"},
    /* 31*/ {E "3lF", 0, 0, 0x5002, 3, 0, "", 5, "feed lines"},
    /* 32*/ {E "lF", 0, 0, 0x5002, -1, 0, "", 4, "feed lines without a number"},
    /* 33*/ {E "9uF", 0, 0, 0x5003, 9, 0, "", 5, "feed units"},
    /* 34*/ {E "2rF", 0, 0, 0x5004, 2, 0, "", 5, "reverse feed"},
    /* 35*/ {E "1fT", 0, 0, 0x5005, 1, 0, "", 5, "typeface"},
    /* 36*/ {E "2uC", 0, 0, 0x5006, 2, 0, "", 5, "underline"},
    /* 37*/ {E "1sC", 0, 0, 0x5007, 1, 0, "", 5, "shading"},
    /* 38*/ {E "2hC", 0, 0, 0x5008, 2, 0, "", 5, "width"},
    /* 39*/ {E "2vC", 0, 0, 0x5009, 2, 0, "", 5, "height"},
    /* 40*/ {E "2rC", 0, 0, 0x500A, 2, 0, "", 5, "colour"},
    /* 41*/ {E "9fC", 0, 0, 0x500B, 9, 0, "", 5, "full colour"},
    /* 42*/ {E "1rP", 0, 0, 0x500C, 1, 0, "", 5, "recognised, no handler"},
    /* 43*/ {E "2dLxyz", 0, 0, 0x500D, 2, 0, "xy", 7, "data length"},
    /* 44*/ {E "!rvC", 0, 0, 0x6000, -1, 0, "", 6, "reverse off"},
    /* 45*/ {E "!tbC", 0, 0, 0x6001, -1, 0, "", 6, "subscript off"},
    /* 46*/ {E "!tpC", 0, 0, 0x6002, -1, 0, "", 6, "superscript off"},
    /* 47*/ {E "!stC", 0, 0, 0x6003, -1, 0, "", 6, "strike-through off"},
    /* 48*/ {E "2stC", 0, 0, 0x7000, 2, 0, "", 6, "strike-through on"},
    /* 49*/ {E "3eoU\x1bt\x01", 0, 0, 0x7001, 3, 0, "\x1bt\x01", 9, "pass-through data"},
    /* 50*/ {"ab" E "b", 0, 0, 0, 0, 5, "", 5, "ESC|b is text"},
    /* 51*/ {E "*C", 0, 0, 0, 0, 4, "", 4, "ESC|*C not recognised"},
    /* 52*/ {E "1234567890lF", 0, 0, 0, 0, 14, "", 14, "ten digits: text"},
    /* 53*/ {E "123456789lF", 0, 0, 0x5002, 123456789, 0, "", 13, "nine digits are a number"},
    /* 54*/ {E "zzAB", 0, 0, 0, 0, 6, "", 6, "outside the vocabulary: text"},
    /* 55*/ {"ab" E "bCcd", 0, 0, 0x2003, -1, 2, "", 6, "text before, data after"},
    /* 56*/ {E "70000Ex", 0, 106, 0x4003, 65535, 0, "x", 9, "count above 65535"},
    /* 57*/ {E "70000dLx", 0, 0, 0x500D, 65535, 0, "x", 10, "dL cut without an error"},
    /* 58*/ {E "2Eab", 0, 0, 0x4003, 2, 0, "ab", 6, "embedded data, whole"},
    /* 59*/ {"\x1b", 0, 0, 0, 0, 1, "", 1, "a lone ESC"},
    /* 60*/ {"a\x00" E "N", 5, 0, 0x1000, -1, 2, "", 5, "a zero byte is text"},
};
#undef E

class TokenTest : public TextTest {};

TEST_F(TokenTest, EverySequenceOfTheVocabulary)
{
    for (size_t i = 0; i < std::size(kTokens); ++i) {
        const TokenRow& r = kTokens[i];
        // A row gives its size only where strlen would be wrong: the zero byte in row 60 would end
        // the data after one byte instead of five.
        const CStringEx data(r.data, static_cast<int>(r.size ? r.size : std::strlen(r.data)));
        size_t pos = 0;
        PtrToken t;
        // The call moves pos past the token it reports. The last argument is 0 here; 1 stands for
        // sideways printing, which changes how embedded data is taken.
        const LONG rc = m_text->NextToken(data, pos, t, 0);
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.why);
        EXPECT_EQ(rc, r.result);
        EXPECT_EQ(t.Code, r.code);
        // Plain text has no number, so the 0 in those rows is only a filler and is not compared.
        if (r.code != 0) {
            EXPECT_EQ(t.Number, r.number);
        }
        EXPECT_EQ(t.TextBegin, 0u);
        EXPECT_EQ(t.TextLength, r.text);
        // The token holds offsets into the data rather than bytes, so the attached part is cut out
        // of the data again for the comparison.
        EXPECT_EQ(std::string(data.begin() + static_cast<long>(t.AttachedBegin),
                              data.begin() + static_cast<long>(t.AttachedBegin + t.AttachedLength)),
                  std::string(r.attached));
        EXPECT_EQ(pos, r.next);
    }
}

TEST_F(TokenTest, EmbeddedDataWhileSidewaysStaysInTheData)
{
    const CStringEx data = b("\x1b|2Eab");
    size_t pos = 0;
    PtrToken t;
    // The same bytes pass upright in row 58, with ab attached and the next token at 6. Sideways
    // the call fails but still fills in the code and moves pos behind ESC|2E, four bytes, so the
    // caller can go on from there.
    EXPECT_EQ(m_text->NextToken(data, pos, t, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(t.Code, 0x4003);
    EXPECT_EQ(t.AttachedLength, 0u);
    EXPECT_EQ(pos, 4u);   // the announced bytes follow as text
    EXPECT_EQ(m_text->NextToken(data, pos, t, 1), 0);
    EXPECT_EQ(t.Code, 0);
    EXPECT_EQ(t.TextLength, 2u);
}

TEST_F(TokenTest, TokensFollowOneAnotherThroughTheData)
{
    const CStringEx data = b("Total\x1b|bC 9.99\r\n\x1b|3lFend");
    std::vector<std::pair<std::string, LONG>> seen;
    size_t pos = 0;
    // The loop ends only because each call moves pos forward. The text between two controls comes
    // with the later one: Total arrives with the bold, 9.99 with the CR LF, and the feed has none
    // since it follows directly. What is left after the last control forms a token with code 0.
    while (pos < data.size()) {
        PtrToken t;
        m_text->NextToken(data, pos, t, 0);
        seen.emplace_back(std::string(data.begin() + static_cast<long>(t.TextBegin),
                                      data.begin() + static_cast<long>(t.TextBegin + t.TextLength)),
                          t.Code);
    }
    const std::vector<std::pair<std::string, LONG>> expected = {
        {"Total", 0x2003}, {" 9.99", 3338}, {"", 0x5002}, {"end", 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(TokenTest, ControlSets)
{
    // These codes end the line being composed; each code tested that is not listed must answer 0.
    const std::set<LONG> breaking = {10,     13,     3338,   0x2000, 0x2001, 0x2002, 0x4000, 0x4001,
                                     0x4003, 0x4004, 0x5000, 0x5001, 0x5002, 0x5003, 0x5004};
    // These are the codes that IsJournalControl answers with 0. The two sets overlap but are
    // independent: a cut, 0x4000, is in both, a bitmap, 0x4001, breaks the line and yet is kept,
    // and italic, 0x2004, is left out without breaking anything.
    const std::set<LONG> leftOut = {0x2002, 0x2004, 0x3004, 0x4000, 0x4003,
                                    0x5000, 0x5001, 0x5004, 0x5005, 0x5007};
    std::vector<LONG> codes = {0, 9, 10, 13, 3338, 0x1000};
    // All sixteen codes of each group are tried, including those without a sequence in the
    // vocabulary, such as 0x200F. They neither break a line nor are left out.
    for (LONG base : {0x2000, 0x3000, 0x4000, 0x5000, 0x6000, 0x7000})
        for (LONG i = 0; i < 16; ++i) codes.push_back(base + i);
    for (LONG code : codes) {
        EXPECT_EQ(m_text->IsLineBreakingControl(code), breaking.count(code) ? 1 : 0) << std::hex << code;
        // The set names the exceptions, so the expected value is turned round: a code found in it
        // gives 0.
        EXPECT_EQ(m_text->IsJournalControl(code), leftOut.count(code) ? 0 : 1) << std::hex << code;
    }
}

TEST_F(TokenTest, UnknownSequencesAndMissingNumbers)
{
    // The tokenizer passes ESC|zz as text without an error, so the refusal comes from the
    // validation itself. ESC|C is recognised but has no number, which is refused here, whereas
    // ESC|lF without one falls back to a single line below.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("abc\x1b|zzdef"), 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("abc\x1b|C"), 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("abc\x1b|bCdef\n"), 0), 0);
    EXPECT_EQ(m_text->ValidatePrintData(0, b(""), 0), 0);
    // The 1 is the sideways case again: embedded data is refused with the same result that
    // NextToken gives.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|2Eab"), 1), OPOS_E_ILLEGAL);
    // ESC|zz goes to the printer as it stands.
    EXPECT_EQ(print("a\x1b|zz"), b("a\x1b|zz") + normalEnd());
    // ESC|lF without a number feeds one line.
    EXPECT_EQ(print("\x1b|lF"), c(27, 0, 1) + normalEnd());
}

}   // namespace
