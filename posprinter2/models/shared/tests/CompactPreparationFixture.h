// What the compact and standard preparation tests share: the preparation of a row's class over the
// parts of a plain or a multilingual mobile leaf, the receipt's paper index before and after the
// printer settings are read with the printer answering value 112, and a row of the multilingual
// check by the printer's font.
#pragma once

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/tests/PreparationFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172Ctl.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinter2::testing {

inline const std::string kPrinterIdRequest = std::string("\x1B\x3D\x01", 3) + std::string("\x1D\x49\x70", 3);

class CompactPreparationFixture : public PreparationFixture {
public:
    using Prepare = CPtrMobilePreparationParts& (CompactPreparationFixture::*)();
    template <class Parts> CPtrMobilePreparationParts& plain() { return build<CPtrF172AnkCtl, Parts>(); }
    template <class Parts> CPtrMobilePreparationParts& multilingual() { return build<CPtrF172MltCtl, Parts>(); }

    struct PaperRead {
        LONG before, after;   // the receipt's 0x40004
        bool asked;           // value 112 was asked
    };
    // The receipt's settings 0x4002A, the printer's answer to value 112, then ReadPrinterSettings.
    PaperRead ReadPaperSettings(CPtrMobilePreparationParts& parts, LONG settings, const std::string& reply)
    {
        setProperty(printerkit::stid::Paper, settings, 0);
        const LONG before = property(printerkit::stid::LineWidthMax, 0);
        fake->script(kPrinterIdRequest.substr(3), reply);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return parts.ReadPrinterSettings(&ext); }), plat::opos::OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        return {before, property(printerkit::stid::LineWidthMax, 0),
                allWrites().find(kPrinterIdRequest) != std::string::npos};
    }
    // The receipt reads its record's dots: the index is the one whose record reads the same (-1:
    // the index it had).
    void ExpectIndex(const PaperRead& read, LONG index)
    {
        if (index == -1) {
            EXPECT_EQ(read.after, read.before);
            return;
        }
        setProperty(printerkit::stid::LineWidthMax, index, 0);
        EXPECT_EQ(property(printerkit::stid::LineWidthMax, 0), read.after);
    }

    static constexpr LONG kStoreChooses = -2, kAsItWas = -1;
    struct FontRow {
        const char* what;
        Prepare prepare;
        const char* font;      // the printer's multilingual font
        LONG characterSet;     // kStoreChooses: the store chooses the one of the one-pass Thai flag
        LONG gb18030, thaiOnePass;   // 0x80012 and 0x203EC, or kAsItWas
    };
    // VerifyDevice of the row's class on a printer with CapCharacterSet 11 and the row's font.
    void ExpectFontCheck(const FontRow& row)
    {
        SCOPED_TRACE(::testing::Message() << row.what << ", " << row.font);
        auto& parts = (this->*row.prepare)();
        setProperty(plat::opos::PIDXPtr_CapCharacterSet, 11);
        info.texts[10] = row.font;
        const LONG gbBefore = property(printerkit::pid::Gb18030, 0),
                   thaiBefore = property(printerkit::pid::SingleByteMultilingual);
        LONG model = 0, ext = -1;
        EXPECT_EQ(run([&] { return parts.VerifyDevice(&model, &ext); }), plat::opos::OPOS_SUCCESS);
        if (row.characterSet != kStoreChooses) {
            EXPECT_EQ(property(plat::opos::PIDXPtr_CharacterSet), row.characterSet);
        }
        EXPECT_EQ(property(printerkit::pid::Gb18030, 0), row.gb18030 == kAsItWas ? gbBefore : row.gb18030);
        EXPECT_EQ(property(printerkit::pid::SingleByteMultilingual),
                  row.thaiOnePass == kAsItWas ? thaiBefore : row.thaiOnePass);
        next();
    }
};

}   // namespace posprinter2::testing
