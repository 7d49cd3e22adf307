// The standard families' device preparation on device core B's double with a ManualClock, over the
// parts of a built mobile leaf: the paper width of the printer's value 112 in form C (1 for a '1',
// nothing handed to the device core) stored by the service's step, nothing asked while the
// receipt's settings keep no paper width, and C466 Mlt's multilingual check.
#include "posprinter2/models/standard/common/CPtrStandardPreparationParts.h"
#include "posprinter2/models/shared/tests/CompactPreparationFixture.h"
#include "posprinter2/models/standard/c466/CPtrC466PreparationParts.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontPreparationParts.h"

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

using StandardPreparationTest = CompactPreparationFixture;
using T = CompactPreparationFixture;

TEST_F(StandardPreparationTest, PaperWidthFromValue112InFormC)
{
    struct Row {
        const char* what;
        T::Prepare prepare;
        LONG settings;       // the receipt's 0x4002A: bit 0 says the printer keeps the paper width
        DWORD invariable;    // "OptionPaperInvariable": bit 0 lets the service's step store the index
        std::string reply;
        LONG index;   // -1: the receipt's index as it was
        bool asked;
    };
    const Row rows[] = {
        /* 0 */ {"C466, bit 0 clear", &T::plain<CPtrC466DevicePreparationParts>, 16, 1, std::string("_1\0", 3), -1,
                 false},
        /* 1 */ {"C466, '1'", &T::plain<CPtrC466DevicePreparationParts>, 17, 1, std::string("_1\0", 3), 1, true},
        /* 2 */ {"C466 Mlt, '0'", &T::plain<CPtrC466MltDevicePreparationParts>, 17, 1, std::string("_0\0", 3), 0, true},
        /* 3 */ {"C467, '1', not stored", &T::plain<CPtrC467MultiFontDevicePreparationParts>, 17, 0,
                 std::string("_1\0", 3), -1, true},
        /* 4 */ {"C467, '1'", &T::plain<CPtrC467MultiFontDevicePreparationParts>, 17, 1, std::string("_1\0", 3), 1,
                 true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setDword(kDeviceKey, u"OptionPaperIndex", 2);
        setDword(kDeviceKey, u"OptionPaperInvariable", row.invariable);
        auto& parts = (this->*row.prepare)();
        leaf->ApplyDefaultOptions();
        const PaperRead read = ReadPaperSettings(parts, row.settings, row.reply);
        ExpectIndex(read, row.index);
        EXPECT_EQ(read.asked, row.asked);
        EXPECT_EQ(stored(u"QV.PrinterID.112", 34), u"") << "nothing handed to the device core";
        next();
    }
}

// C466 Mlt chooses the code page by the printer's font as the compact and mobile leaves do; C466
// keeps the service's check.
TEST_F(StandardPreparationTest, MultilingualCheckOfTheMltLeaf)
{
    const FontRow rows[] = {
        /* 0 */ {"C466 Mlt", &T::multilingual<CPtrC466MltDevicePreparationParts>, "CHINA GB18030", 936, 1, 0},
        /* 1 */ {"C466 Mlt", &T::multilingual<CPtrC466MltDevicePreparationParts>, "TAIWAN BIG-5", 950, kAsItWas, 0},
        /* 2 */ {"C466", &T::multilingual<CPtrC466DevicePreparationParts>, "CHINA GB18030", 932, kAsItWas, kAsItWas},
    };
    for (const FontRow& row : rows) ExpectFontCheck(row);
}

}   // namespace

}   // namespace posprinter2::testing
