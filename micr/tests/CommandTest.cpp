// The MICR command builder: the bytes of every identifier, the ones a parameter changes, the
// printer-select prefix, identifiers without a builder, and ServiceA's two differences.
#include "micr/command/CCmdCommon.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

namespace {

using micr::CCmdCommon;
using micr::MicrVariant;
using plat::testing::Bytes;
using plat::testing::bytes;
using posshared::CStringEx;

Bytes run(CCmdCommon& builder, DWORD id, LONG param, int noSelect, LONG* rc = nullptr)
{
    CStringEx out;
    out.AppendText("left over");
    const LONG result = builder.GetCommand(id, param, out, noSelect);
    if (rc) *rc = result;
    return Bytes(out.begin(), out.end());
}

constexpr auto L = MicrVariant::ServiceL;
constexpr auto A = MicrVariant::ServiceA;

struct Row {
    MicrVariant variant;
    DWORD id;
    LONG param;
    Bytes expected;   // without the select prefix
};

// Every builder of the table, as each service builds it.
TEST(MicrCommand, EveryIdentifier)
{
    const Row rows[] = {
        /*  0*/ {L, 1, 0, bytes({0x1D, 0x49, 0x02})},
        /*  1*/ {L, 2, 0, bytes({0x1D, 0x61, 0xFF, 0x1D, 0x6A, 0x03})},
        /*  2*/ {L, 3, 0, bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF})},
        /*  3*/ {L, 4, 0, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04})},
        /*  4*/ {L, 4, 1, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44})},
        /*  5*/ {L, 5, 0, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x20})},
        /*  6*/ {L, 6, 0, bytes({0x1B, 0x3D, 0x01, 0x1C, 0x63})},
        /*  7*/ {L, 7, 0, bytes({0x10, 0x04, 0x08, 0x01})},
        /*  8*/ {L, 8, 0, bytes({0x1D, 0x73, 0x00, 0x00, 0x00})},
        /*  9*/ {L, 8, 1, bytes({0x1D, 0x73, 0x00, 0x00, 0x03})},
        /* 10*/ {L, 9, 0, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01})},
        /* 11*/ {L, 10, 0, bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03,
                                  0x01, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x1D, 0x28, 0x45, 0x04, 0x00,
                                  0x02, 0x4F, 0x55, 0x54})},
        /* 12*/ {L, 11, 0, bytes({0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37})},
        /* 13*/ {A, 11, 0, bytes({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37})},
        /* 14*/ {L, 12, 0, bytes({0x1B, 0x46, 0x00})},
        /* 15*/ {L, 12, 1, bytes({0x1B, 0x46, 0x01})},
        /* 16*/ {L, 13, 0, bytes({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01,
                                  0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01})},
        /* 17*/ {L, 14, 0, bytes({0x1C, 0x28, 0x66, 0x08, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x31, 0x33, 0x31})},
        /* 18*/ {L, 14, 1, bytes({0x1C, 0x28, 0x66, 0x08, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x30, 0x33, 0x31})},
        /* 19*/ {L, 15, 48, bytes({0x1C, 0x61, 0x30, 0x30})},
        /* 20*/ {L, 15, 0x131, bytes({0x1C, 0x61, 0x30, 0x31})},   // the low byte only
        /* 21*/ {L, 16, 0, bytes({0x0C})},
        /* 22*/ {L, 17, 0, bytes({0x1D, 0x54, 0x31})},
        /* 23*/ {L, 18, 0, bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08})},
        /* 24*/ {L, 19, 0, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04})},
        /* 25*/ {L, 20, 0, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30})},
        /* 26*/ {L, 21, 0, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30})},
        /* 27*/ {L, 22, 0, bytes({0x1B, 0x64, 0x00})},
        /* 28*/ {L, 23, 0, bytes({0x1C, 0x61, 0x31})},
        /* 29*/ {L, 25, 0, bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08})},   // as 18
        /* 30*/ {L, 29, 0, bytes({0x10, 0x04, 0x00, 0x01})},
        /* 31*/ {L, 29, 1, bytes({0x10, 0x04, 0x01})},
        /* 32*/ {L, 29, 5, bytes({0x10, 0x04, 0x05})},
        /* 33*/ {L, 29, 6, {}},
        /* 34*/ {L, 29, 8, bytes({0x10, 0x04, 0x08, 0x02})},
        /* 35*/ {L, 29, -1, {}},
        /* 36*/ {L, 30, 1, bytes({0x10, 0x04, 0x07, 0x01})},
        /* 37*/ {L, 30, 2, bytes({0x10, 0x04, 0x07, 0x02})},
        /* 38*/ {L, 30, 3, {}},
        /* 39*/ {A, 34, 0, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C})},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " id " << r.id);
        CCmdCommon builder(r.variant);
        LONG rc = -1;
        EXPECT_EQ(run(builder, r.id, r.param, 1, &rc), r.expected);
        EXPECT_EQ(rc, 0);
        Bytes selected = bytes({0x1B, 0x3D, 0x01});
        selected.insert(selected.end(), r.expected.begin(), r.expected.end());
        EXPECT_EQ(run(builder, r.id, r.param, 0), selected);
    }
}

// Identifiers without a builder: 1, with the prefix alone or nothing; ServiceL has no 34.
TEST(MicrCommand, IdentifiersWithoutABuilder)
{
    const struct {
        MicrVariant variant;
        DWORD id;
    } rows[] = {{L, 0}, {L, 24}, {L, 26}, {L, 27}, {L, 28}, {L, 31}, {L, 34}, {L, 35}, {A, 31}, {A, 33}, {A, 35}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "id " << r.id);
        CCmdCommon builder(r.variant);
        LONG rc = 0;
        EXPECT_EQ(run(builder, r.id, 0, 0, &rc), bytes({0x1B, 0x3D, 0x01}));
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(run(builder, r.id, 0, 1, &rc), Bytes{});
        EXPECT_EQ(rc, 1);
    }
}

// A model builder replaces InsertCancel; RecoverError keeps the common bytes, and an identifier
// the model adds is reached through GetCommand with the prefix in front.
TEST(MicrCommand, AModelReplacesOneBuilderAndAddsAnIdentifier)
{
    class ModelCmd : public CCmdCommon {
    protected:
        void InsertCancel(LONG, CStringEx& out) override { out.push_back(0x55); }
        bool AppendCommand(DWORD id, LONG param, CStringEx& out) override
        {
            if (id != 24) return CCmdCommon::AppendCommand(id, param, out);
            out.push_back(0x24);
            return true;
        }
    } model;
    EXPECT_EQ(run(model, 18, 0, 1), bytes({0x55}));
    EXPECT_EQ(run(model, 25, 0, 1), bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}));
    EXPECT_EQ(run(model, 24, 0, 0), bytes({0x1B, 0x3D, 0x01, 0x24}));
}

}   // namespace
