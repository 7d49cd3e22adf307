// The model classes' command builders: every builder a model replaces or adds, byte for byte, the
// builders a model keeps from its base, the identifiers only some models answer, and the
// printer-select prefix in front of a model's own identifier.
#include "micr/models/CCmdModels.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace micr;
using plat::testing::Bytes;
using plat::testing::bytes;
using plat::testing::operator+;
using posshared::CStringEx;

constexpr auto L = MicrVariant::ServiceL;
constexpr auto A = MicrVariant::ServiceA;

template <class Builder>
std::function<std::unique_ptr<CCmdCommon>()> of(MicrVariant variant)
{
    return [variant] { return std::make_unique<Builder>(variant); };
}

const Bytes kSelect = bytes({0x1B, 0x3D, 0x01});
const Bytes kNone;

struct Row {
    const char* builder;
    std::function<std::unique_ptr<CCmdCommon>()> make;
    DWORD id;
    LONG param;
    int noSelect;
    LONG rc;
    Bytes expected;
};

TEST(MicrModelCommand, EveryModelBuilder)
{
    const Bytes ptrBuffer = bytes({0x1D, 0x54, 0x31});
    const Bytes commonCancel = bytes({0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08});
    const Bytes slipPull = bytes({0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01});
    const Bytes scannerBits = bytes({0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x45, 0x38, 0x46, 0x37});
    const Bytes g9kCancel = bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x30});
    const Bytes g9kBits = bytes({0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D});
    const Bytes powerOn0F = bytes({0x1C, 0x7C, 0x7F, 0x0F, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00,
                                   0x00, 0x01, 0x80, 0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x0F, 0x02, 0xFD, 0x01, 0x00, 0x00});
    const Bytes powerOn29 = bytes({0x1C, 0x7C, 0x7F, 0x29, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00,
                                   0x00, 0x01, 0x80, 0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x29, 0x02, 0xFD, 0x01, 0x00, 0x00});
    const Row rows[] = {
        // The legacy service's builders.
        /*  0*/ {"Y4k2 release as loading", of<CCmdY4k2>(L), kCmdSetReleaseMicr, 1, 1, 0, bytes({0x1C, 0x61, 0x31})},
        /*  1*/ {"Y4k2 power-notify query", of<CCmdY4k2>(L), kCmdGetPowerNotifyInfo, 0, 1, 0, bytes({0x1D, 0x49, 0x71})},
        /*  2*/ {"Y4k2 power notify on", of<CCmdY4k2>(L), kCmdSetPowerNotifyOn, 0, 1, 0, powerOn0F},
        /*  3*/ {"Y4333 power notify on", of<CCmdY4333>(L), kCmdSetPowerNotifyOn, 0, 1, 0, powerOn29},
        /*  4*/ {"Y4333 keeps Y4k2's query", of<CCmdY4333>(L), kCmdGetPowerNotifyInfo, 0, 1, 0, bytes({0x1D, 0x49, 0x71})},
        /*  5*/ {"G9k insertion cancel", of<CCmdG9k>(L), kCmdInsertCancel, 0, 1, 0, g9kCancel},
        /*  6*/ {"G9k type ID", of<CCmdG9k>(L), kCmdGetTypeID, 0, 1, 0, bytes({0x1D, 0x49, 0x70})},
        /*  7*/ {"G9k removal as the cancel", of<CCmdG9k>(L), kCmdRemoveCheck, 0, 1, 0, g9kCancel},
        /*  8*/ {"G9k bit customisation", of<CCmdG9k>(L), kCmdSetBitcustomize, 0, 1, 0, g9kBits},
        /*  9*/ {"G9k bit customisation, A", of<CCmdG9k>(A), kCmdSetBitcustomize, 0, 1, 0, g9kBits},
        /* 10*/ {"G9k ignores its number", of<CCmdG9k>(A), kCmdInsertCancel, 7, 1, 0, g9kCancel},
        /* 11*/ {"N184 insertion cancel", of<CCmdN184>(L), kCmdInsertCancel, 0, 1, 0, bytes({0x10, 0x05, 0x03})},
        /* 12*/ {"N184 error recovery", of<CCmdN184>(L), kCmdRecoverError, 0, 1, 0, bytes({0x10, 0x05, 0x02})},
        /* 13*/ {"N184 cancel, prefixed", of<CCmdN184>(L), kCmdInsertCancel, 0, 0, 0, kSelect + bytes({0x10, 0x05, 0x03})},
        /* 14*/ {"N219 as the common", of<CCmdN219>(L), kCmdInsertCancel, 0, 1, 0, commonCancel},
        // The A service's slip/validation builders.
        /* 15*/ {"Y3k type ID", of<CCmdY3k>(A), kCmdGetTypeID, 0, 1, 0, bytes({0x1D, 0x49, 0x21})},
        /* 16*/ {"Y3k slip pull", of<CCmdY3k>(A), kCmdSetSlipPullCommand, 0, 1, 0, slipPull},
        /* 17*/ {"Y3k no scanner bits", of<CCmdY3k>(A), kCmdSetScannerBitcustomize, 0, 1, 1, kNone},
        /* 18*/ {"Y8k as the common", of<CCmdY8k>(A), kCmdGetTypeID, 0, 1, 0, bytes({0x1D, 0x49, 0x02})},
        /* 19*/ {"Y8k no slip pull", of<CCmdY8k>(A), kCmdSetSlipPullCommand, 0, 1, 1, kNone},
        /* 20*/ {"Y8k2 type ID", of<CCmdY8k2>(A), kCmdGetTypeID, 0, 1, 0, bytes({0x1D, 0x49, 0x21})},
        /* 21*/ {"Y8k2 scanner bits", of<CCmdY8k2>(A), kCmdSetScannerBitcustomize, 0, 1, 0, scannerBits},
        /* 22*/ {"Y8k2 no slip pull", of<CCmdY8k2>(A), kCmdSetSlipPullCommand, 0, 1, 1, kNone},
        /* 23*/ {"Y8k3 slip pull, prefixed", of<CCmdY8k3>(A), kCmdSetSlipPullCommand, 0, 0, 0, kSelect + slipPull},
        /* 24*/ {"Y8k3 scanner bits", of<CCmdY8k3>(A), kCmdSetScannerBitcustomize, 0, 1, 0, scannerBits},
        /* 25*/ {"Y8k4 slip pull", of<CCmdY8k4>(A), kCmdSetSlipPullCommand, 0, 1, 0, slipPull},
        /* 26*/ {"Y8k4 type ID", of<CCmdY8k4>(A), kCmdGetTypeID, 0, 1, 0, bytes({0x1D, 0x49, 0x21})},
        /* 27*/ {"Y8k5 scanner bits", of<CCmdY8k5>(A), kCmdSetScannerBitcustomize, 0, 1, 0, scannerBits},
        /* 28*/ {"Y8k5 reading details", of<CCmdY8k5>(A), kCmdReadingDetails, 0, 1, 0,
                 bytes({0x1C, 0x28, 0x66, 0x0A, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x31, 0x33, 0x31, 0x34, 0x01})},
        /* 29*/ {"Y8k5 reading details, 1", of<CCmdY8k5>(A), kCmdReadingDetails, 1, 1, 0,
                 bytes({0x1C, 0x28, 0x66, 0x0A, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x30, 0x33, 0x31, 0x34, 0x01})},
        /* 30*/ {"Y8k4 common reading details", of<CCmdY8k4>(A), kCmdReadingDetails, 0, 1, 0,
                 bytes({0x1C, 0x28, 0x66, 0x08, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32, 0x31, 0x33, 0x31})},
        /* 31*/ {"Y8k5 common builder kept", of<CCmdY8k5>(A), kCmdPrintBuffData, 0, 0, 0, kSelect + ptrBuffer},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.builder);
        const std::unique_ptr<CCmdCommon> builder = row.make();
        CStringEx out;
        out.AppendText("left over");
        EXPECT_EQ(builder->GetCommand(row.id, row.param, out, row.noSelect), row.rc);
        EXPECT_EQ(Bytes(out.begin(), out.end()), row.rc == 0 ? row.expected : (row.noSelect ? kNone : kSelect));
    }
}

}   // namespace
