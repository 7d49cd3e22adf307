// The standard families' device preparation on device core B's double with a ManualClock, over the
// parts of a built mobile leaf: the paper width of the printer's value 112 in form C (1 for a '1',
// nothing handed to the device core) stored by the service's step, nothing asked while the
// receipt's settings keep no paper width, and C466 Mlt's multilingual check.
#include "posprinter2/models/standard/CPtrStandardPreparationParts.h"
#include "posprinter2/models/mobile/common/tests/PreparationFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

const std::string kPrinterIdRequest = std::string("\x1B\x3D\x01", 3) + std::string("\x1D\x49\x70", 3);
constexpr LONG kCharacterSet = 8002, kPaperIndex = 0x40004, kReceiptSettings = 0x4002A;

class StandardPreparationTest : public PreparationFixture {
public:
    using Prepare = CPtrMobilePreparationParts& (StandardPreparationTest::*)();
    template <class Parts> CPtrMobilePreparationParts& plain() { return build<CPtrF172AnkCtl, Parts>(); }
    template <class Parts> CPtrMobilePreparationParts& multilingual() { return build<CPtrF172MltCtl, Parts>(); }
};

using T = StandardPreparationTest;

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
        setProperty(kReceiptSettings, row.settings, 0);
        const LONG indexBefore = property(kPaperIndex, 0);
        fake->script(kPrinterIdRequest.substr(3), row.reply);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return parts.ReadPrinterSettings(&ext); }), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        const LONG reading = property(kPaperIndex, 0);
        if (row.index == -1) {
            EXPECT_EQ(reading, indexBefore);
        } else {
            // The receipt reads its record's dots: the index is the one whose record reads the same.
            setProperty(kPaperIndex, row.index, 0);
            EXPECT_EQ(property(kPaperIndex, 0), reading);
        }
        EXPECT_EQ(allWrites().find(kPrinterIdRequest) != std::string::npos, row.asked);
        EXPECT_EQ(stored(u"QV.PrinterID.112", 34), u"") << "nothing handed to the device core";
        next();
    }
}

// C466 Mlt chooses the code page by the printer's font as the compact and mobile leaves do; C466
// keeps the service's check.
TEST_F(StandardPreparationTest, MultilingualCheckOfTheMltLeaf)
{
    struct Row {
        const char* what;
        T::Prepare prepare;
        const char* font;
        LONG characterSet, gb18030;   // -1: as it was
    };
    const Row rows[] = {
        /* 0 */ {"C466 Mlt", &T::multilingual<CPtrC466MltDevicePreparationParts>, "CHINA GB18030", 936, 1},
        /* 1 */ {"C466 Mlt", &T::multilingual<CPtrC466MltDevicePreparationParts>, "TAIWAN BIG-5", 950, -1},
        /* 2 */ {"C466", &T::multilingual<CPtrC466DevicePreparationParts>, "CHINA GB18030", 932, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.what << ", " << row.font);
        auto& parts = (this->*row.prepare)();
        setProperty(8548, 11);
        info.texts[10] = row.font;
        const LONG gbBefore = property(0x80012, 0);
        LONG model = 0, ext = -1;
        EXPECT_EQ(run([&] { return parts.VerifyDevice(&model, &ext); }), OPOS_SUCCESS);
        EXPECT_EQ(property(kCharacterSet), row.characterSet);
        EXPECT_EQ(property(0x80012, 0), row.gb18030 == -1 ? gbBefore : row.gb18030);
        next();
    }
}

}   // namespace

}   // namespace posprinter2::testing
