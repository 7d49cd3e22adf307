// The symbol library stand-in as the service calls it: PDF417's modules and rows in the columns
// asked for, and MaxiCode carrier messages in modes 2 and 3.
#include "outside/LabelCodeLib/LabelCodeLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the library's code and reads both answers low byte first. A refused call leaves the 0xEE
// fill untouched, so modules and rows then read 61166 and mean nothing. The length field has 16
// bits, so data must stay below 65536 bytes.
int pdf(const std::string& data, int columns, int& modules, int& rows, int level = 1)
{
    const LabelCodeInput in{reinterpret_cast<const unsigned char*>(data.data()), static_cast<uint16_t>(data.size())};
    const LabelCodeSize size{576, 2000};
    const LabelCodeOptions options{0, static_cast<uint8_t>(columns), 3, static_cast<uint8_t>(level), 1};
    std::vector<unsigned char> out(kLabelCodeOutputSize, 0xEE);
    const int rc = PDFEncLibMain(&in, &size, &options, out.data());
    modules = out[0] | (out[1] << 8);
    rows = out[2] | (out[3] << 8);
    return rc;
}

// Returns only the code, since success or refusal is all this entry reports.
int maxi(const std::string& data, int mode)
{
    const LabelCodeInput in{reinterpret_cast<const unsigned char*>(data.data()), static_cast<uint16_t>(data.size())};
    const LabelCodeMode m{static_cast<uint8_t>(mode), 203};
    std::vector<unsigned char> out(kLabelCodeOutputSize);
    return MAXIEncLibMain(&in, &m, out.data());
}

TEST(LabelCodeLib, Pdf417InTheColumnsAskedFor)
{
    const std::string data = "PDF417 symbol data for the test, a line of it";
    for (int columns : {1, 3, 10, 30}) {
        int modules = 0, rows = 0;
        ASSERT_EQ(pdf(data, columns, modules, rows), 0) << columns;
        // One column gives 86 modules, 30 give 579.
        EXPECT_EQ(modules, 17 * columns + 69) << columns;
        EXPECT_GE(rows, 3) << columns;
    }
    // The same data in fewer columns has to stack into more rows.
    int fewRows = 0, manyRows = 0, m = 0;
    ASSERT_EQ(pdf(data, 2, m, manyRows), 0);
    ASSERT_EQ(pdf(data, 8, m, fewRows), 0);
    EXPECT_GT(manyRows, fewRows);
}

TEST(LabelCodeLib, Pdf417Refusals)
{
    int modules = 0, rows = 0;
    EXPECT_NE(pdf("", 3, modules, rows), 0);
    EXPECT_NE(pdf("data", 0, modules, rows), 0);
    EXPECT_NE(pdf("data", 31, modules, rows), 0);
    // More than 90 rows of one column cannot be laid out in that column.
    EXPECT_NE(pdf(std::string(1500, 'x'), 1, modules, rows), 0);
}

TEST(LabelCodeLib, MaxiCodeCarrierMessages)
{
    const std::string header = std::string("[)>\x1E" "01\x1D") + "96";
    // The nine header bytes are moved in front of "secondary", leaving the primary message as
    // 123456789840001.
    EXPECT_EQ(maxi(header + "123456789\x1D" "840\x1D" "001\x1D" "secondary", 2), 0);
    // Nothing follows the third separator, so the library encodes a single blank as the secondary
    // message.
    EXPECT_EQ(maxi("123456789\x1D" "840\x1D" "001\x1D", 2), 0);
    EXPECT_EQ(maxi("B1050\x1D" "056\x1D" "999\x1D" "text", 3), 0);
    EXPECT_NE(maxi("123456789\x1D" "840\x1D" "001\x1D" "text", 4), 0);
    // Blanks do not separate fields, so the split fails.
    EXPECT_NE(maxi("123456789 840 001", 2), 0);
    // This one splits properly; the refusal comes from measuring the overlong secondary message.
    EXPECT_NE(maxi(header + "123456789\x1D" "840\x1D" "001\x1D" + std::string(200, 'x'), 2), 0);
}

}   // namespace
