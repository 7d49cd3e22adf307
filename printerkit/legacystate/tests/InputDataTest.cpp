// The reply classifier: records whole and split, broken forms, the counted block and the limits
// on the platform clock.
#include "printerkit/legacystate/CPtrInputData.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using printerkit::legacystate::CPtrInputData;

std::string rec(LONG kind, std::initializer_list<unsigned char> bytes)
{
    std::string s(1, static_cast<char>(kind));
    for (unsigned char b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

std::vector<std::string> feed(CPtrInputData& c, std::initializer_list<unsigned char> bytes)
{
    const std::vector<BYTE> data(bytes);
    std::vector<std::string> out;
    c.ClassifyData(data.data(), static_cast<LONG>(data.size()), out);
    return out;
}

using Records = std::vector<std::string>;

TEST(LegacyInputData, RecordsInOneCall)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        Records records;
    };
    const Case cases[] = {
        {"status", {0x14, 0x00, 0x00, 0x0F}, {rec(1, {0x14, 0x00, 0x00, 0x0F})}},
        {"status broken by 0x90", {0x14, 0x00, 0x90}, {rec(255, {0x14, 0x00}), rec(255, {0x90})}},
        {"ink", {0x35, 0x41, 0x42, 0x00}, {rec(2, {0x35, 0x41, 0x42, 0x00})}},
        {"ink broken", {0x35, 0x41, 0x42, 0x43}, {rec(255, {0x35, 0x41, 0x42}), rec(255, {0x43})}},
        {"extended status", {0x39, 0x41, 0x40, 0x00}, {rec(3, {0x39, 0x41, 0x40, 0x00})}},
        {"counted block", {0x53, 0x01, 0x02, 0x03, 0x00, 0xAA, 0xBB, 0xCC},
         {rec(7, {0x53, 0x01, 0x02, 0x03, 0x00, 0xAA, 0xBB, 0xCC})}},
        {"process id and power notice", {0x37, 0x22, 0x30, 0x30, 0x41, 0x31, 0x00, 0x3B, 0x31, 0x00},
         {rec(6, {0x37, 0x22, 0x30, 0x30, 0x41, 0x31, 0x00}), rec(5, {0x3B, 0x31, 0x00})}},
        {"info, '=', '{'", {0x5F, 0x41, 0x00, 0x3D, 0x00, 0x7B, 0x42, 0x00},
         {rec(4, {0x5F, 0x41, 0x00}), rec(8, {0x3D, 0x00}), rec(9, {0x7B, 0x42, 0x00})}},
        {"single bytes", {0x12, 0x80}, {rec(255, {0x12}), rec(255, {0x80})}},
    };
    for (const Case& c : cases) {
        CPtrInputData classifier;
        Records out;
        classifier.ClassifyData(c.bytes.data(), static_cast<LONG>(c.bytes.size()), out);
        EXPECT_EQ(out, c.records) << c.what;
    }
}

TEST(LegacyInputData, SplitRecordsAreJoined)
{
    CPtrInputData c;
    EXPECT_TRUE(feed(c, {0x14, 0x00}).empty());
    EXPECT_EQ(feed(c, {0x00, 0x0F}), Records{rec(1, {0x14, 0x00, 0x00, 0x0F})});
    // A counted block over three calls, the length split from its high byte.
    EXPECT_TRUE(feed(c, {0x53, 0x01, 0x02, 0x03}).empty());
    EXPECT_TRUE(feed(c, {0x00, 0xAA}).empty());
    EXPECT_EQ(feed(c, {0xBB, 0xCC, 0x12}),
              (Records{rec(7, {0x53, 0x01, 0x02, 0x03, 0x00, 0xAA, 0xBB, 0xCC}), rec(255, {0x12})}));
}

TEST(LegacyInputData, IncompleteRecordsEndOnTheClock)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    CPtrInputData c;
    // A lone '{' is dropped once 5000 ms passed; what follows starts afresh.
    EXPECT_TRUE(feed(c, {0x7B}).empty());
    clock.advance(5001);
    EXPECT_EQ(feed(c, {0x14, 0x00, 0x00, 0x0F}), Records{rec(1, {0x14, 0x00, 0x00, 0x0F})});
    // Within the limit the record goes on.
    EXPECT_TRUE(feed(c, {0x7B, 0x41}).empty());
    clock.advance(4999);
    EXPECT_EQ(feed(c, {0x00}), Records{rec(9, {0x7B, 0x41, 0x00})});
    // A counted block the printer stopped sending goes on after 1000 ms, and the same call's bytes
    // start new records.
    EXPECT_TRUE(feed(c, {0x53, 0x01, 0x02, 0x09, 0x00, 0xAA}).empty());
    clock.advance(1001);
    EXPECT_EQ(feed(c, {0x14, 0x00, 0x00, 0x0F}),
              (Records{rec(7, {0x53, 0x01, 0x02, 0x09, 0x00, 0xAA}), rec(1, {0x14, 0x00, 0x00, 0x0F})}));
}

}   // namespace
