// The command builder's rows the receipt uses, under the property values that choose their form.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using posprinterlegacy::CPtrCommonProperty;
using posprinterlegacy::CPtrCommonRcmd;
using posshared::CStringEx;

CStringEx bytes(std::initializer_list<BYTE> b) { return CStringEx(b.begin(), static_cast<int>(b.size())); }

struct Builder : ::testing::Test {
    CPtrCommonProperty store{u"QV-C943M"};
    printerkit::CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd{&holder};
};

TEST_F(Builder, ReceiptRows)
{
    EXPECT_EQ(rcmd.GetCommand(0, 0), bytes({0x1B, 0x40}));
    EXPECT_EQ(rcmd.GetCommand(28, 0, 600), bytes({0x1B, 0x64, 0xFF, 0x1B, 0x64, 0xFF, 0x1B, 0x64, 0x5A}));
    EXPECT_EQ(rcmd.GetCommand(28, 0, 0), bytes({0x1B, 0x64, 0x00}));
    EXPECT_TRUE(rcmd.GetCommand(28, 0, -1).empty());
    EXPECT_EQ(rcmd.GetCommand(50, 0), bytes({0x1B, 0x3D, 0x01}));
    EXPECT_EQ(rcmd.GetCommand(110, 0), bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}));
    // Station 3 and ids past the table build nothing.
    EXPECT_TRUE(rcmd.GetCommand(0, 3).empty());
    EXPECT_TRUE(rcmd.GetCommand(116, 0).empty());
    EXPECT_TRUE(rcmd.GetCommand(-1, 0).empty());
}

// The inline rows that read the store: nothing without the capability, the bytes with it.
TEST_F(Builder, RowsThatAskTheStore)
{
    struct Case {
        LONG id, station, a1;
        LONG property, propertyStation, value;   // property 0: nothing set
        std::vector<BYTE> without, with;
    };
    const Case cases[] = {
        {25, 0, -2, 0x4002D, 0, 0x2, {}, {0x1B, 0x61, 0x01}},
        {26, 0, 100, 0x4002D, 0, 0x1, {}, {}},   // no resolution: nothing either way
        {39, 0, 1, 0x4000A, 0, 1, {}, {0x1D, 0x42, 0x01}},
        {43, 0, -1, 0x4000D, 0, 1, {}, {0x0C}},
        {73, 1, 2500, 8544, 1, 1, {}, {0x1B, 0x66, 0x00, 0x19}},
        {73, 1, 25600, 8544, 1, 1, {}, {}},      // 256: beyond the command
        {77, 1, -1, 8544, 1, 1, {}, {0x10, 0x05, 0x03}},
        {90, 0, -1, 0x80003, 0, 1, {}, {0x1D, 0x63}},
        {91, 0, 300, 0x80003, 0, 1, {}, {0x1D, 0x43, 0x32, 0x2C, 0x01}},
        {92, 0, -1, 8530, 0, 1, {}, {0x1B, 0x6F}},
        {102, 0, 1, 8501, 0, 1, {}, {0x1B, 0x7A, 0x01}},
        {111, 0, 0, 0x10005, -1, 1, {0x1B, 0x64, 0x01}, {0x1D, 0x54, 0x00}},
        {36, 0, 1, 0, 0, 0, {0x1B, 0x21, 0x01}, {0x1B, 0x21, 0x01}},
        {36, 0, 2, 0, 0, 0, {}, {}},
        {104, 0, 13, 0, 0, 0, {0x1B, 0x52, 0x0D}, {0x1B, 0x52, 0x0D}},
        {104, 0, 14, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        CPtrCommonProperty fresh{u"QV-C943M"};
        holder = &fresh;
        EXPECT_EQ(rcmd.GetCommand(c.id, c.station, c.a1), CStringEx(c.without.data(), static_cast<int>(c.without.size())))
            << c.id << " " << c.a1;
        if (c.property) fresh.SetPropertyNumber(c.property, c.value, c.propertyStation, 1);
        EXPECT_EQ(rcmd.GetCommand(c.id, c.station, c.a1), CStringEx(c.with.data(), static_cast<int>(c.with.size())))
            << c.id << " " << c.a1;
    }
    holder = &store;
    // The left margin by the station's pitch and resolution.
    store.SetPropertyNumber(0x4002D, 0x1, 0, 1);
    store.SetPropertyNumber(0x40000, 180, 0, 1);
    store.SetPropertyNumber(0x40002, 360, 0, 1);
    EXPECT_EQ(rcmd.GetCommand(26, 0, 200), bytes({0x1D, 0x4C, 0x90, 0x01}));
    EXPECT_TRUE(rcmd.GetCommand(26, 0, 40000).empty()) << "beyond 65535";
}

TEST_F(Builder, CutAndProcessIdFollowTheStore)
{
    // No cut form, no completion report: nothing.
    store.SetPropertyNumber(CPtrCommonProperty::CompletionRequest, 0, -1, 1);
    EXPECT_TRUE(rcmd.GetCommand(93, 0, 90).empty());
    EXPECT_TRUE(rcmd.GetCommand(100, 0, 0xA1).empty());
    store.SetPropertyNumber(CPtrCommonProperty::CutMethod, 0x2, 0, 1);
    store.SetPropertyNumber(CPtrCommonProperty::CompletionRequest, 3, -1, 1);
    EXPECT_EQ(rcmd.GetCommand(93, 0, 90), bytes({0x1D, 0x56, 0x01}));
    EXPECT_TRUE(rcmd.GetCommand(93, 0, 0).empty());
    EXPECT_EQ(rcmd.GetCommand(100, 0, 0xA1), bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, '0', '0', 'A', '1'}));
    EXPECT_EQ(rcmd.GetCommand(100, 0, -1), bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, 'F', 'F', 'F', 'F'}));
    store.SetPropertyNumber(CPtrCommonProperty::CompletionRequest, 1, -1, 1);
    EXPECT_EQ(rcmd.GetCommand(100, 0, 5), bytes({0x1D, 0x72, 0x01}));
}

}   // namespace
