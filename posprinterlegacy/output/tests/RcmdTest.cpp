// The command builder's rows the receipt uses, under the property values that choose their form.
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include <gtest/gtest.h>

#include <initializer_list>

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

TEST_F(Builder, CutAndProcessIdFollowTheStore)
{
    // No cut form, no completion report: nothing.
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
