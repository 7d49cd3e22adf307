/*
 * Recognises multi-byte characters by code page: the font text picks the page, and the lead and
 * next bytes decide how many bytes the caller takes.
 */
#include "outside/devsim/MultiByteText.h"

namespace devsim {

int multiByteCodePage(const std::string& fontText)
{
    if (fontText == "CHINA GB2312") return 936;
    if (fontText == "CHINA GB18030") return 54936;
    if (fontText == "TAIWAN BIG-5") return 950;
    return 0;
}

bool startsInKanjiMode(const Model& model) { return model.languageFont == "KANJI JAPANESE"; }

int multiByteLength(int codePage, const std::uint8_t* p, std::size_t run)
{
    const std::uint8_t b = p[0];
    if (b < 0x81 || b > 0xFE) return 1;
    if (run < 2) return 0;
    const std::uint8_t t = p[1];
    // A digit as second byte can only begin a four-byte form: 81 30 81 30 gives 4, 81 30 81 alone
    // gives 0.
    if (codePage == 54936 && t >= 0x30 && t <= 0x39) {
        if (run < 4) return 0;
        const bool four = p[2] >= 0x81 && p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39;
        return four ? 4 : -1;
    }
    const bool trail = codePage == 950 ? (t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE)
                                       : t >= 0x40 && t <= 0xFE && t != 0x7F;
    return trail ? 2 : -1;
}

}   // namespace devsim
