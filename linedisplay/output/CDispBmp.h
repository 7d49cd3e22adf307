// A Windows BMP file read for the display: the file's parts and the checks every conversion
// needs. Every offset and size is checked against the file's length before anything is read or
// allocated. Loading from bytes (LoadData) is the same load without the file.
#pragma once

#include "linedisplay/output/CDispBaseBmp.h"
#include "platform/gdi/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace linedisplay {

namespace bmperr {
constexpr LONG kUnusableFile = 202;   // with OPOS_E_EXTENDED
constexpr LONG kTooLarge = 201;       // with OPOS_E_EXTENDED
constexpr LONG kBadWidth = 300003;    // with OPOS_E_ILLEGAL
}   // namespace bmperr

class CDispBmp : public CDispBaseBmp {
public:
    void Reset() override;
    LONG Load(const std::string& fileName, LONG& extended) override;
    LONG LoadData(const std::vector<BYTE>& file, LONG& extended);
    LONG GetData(CStringEx& out) const override;
    LONG GetShowCommand(CStringEx& out) const override = 0;
    LONG GetState() const override { return m_state; }
    LONG GetWidth() const override { return m_loaded ? m_width : 0; }
    LONG GetHeight() const override { return m_loaded ? m_height : 0; }

protected:
    // The parts of the file SplitFile found.
    struct Parts {
        size_t infoOffset = 14, infoSize = 0;
        size_t pixelOffset = 0, pixelSize = 0;
    };

    virtual LONG ReadFile(const std::string& fileName, LONG& extended);
    virtual LONG SplitFile(LONG& extended);
    virtual LONG CheckFileHeader(LONG& extended) const;
    virtual LONG CheckCompression(LONG& extended) const;
    virtual LONG GetBitCount() const;
    virtual LONG GetBmpWidth() const;
    virtual LONG GetBmpHeight() const;
    virtual LONG CheckSize(LONG width, LONG height, LONG& extended) const;
    virtual void GetSize(LONG& width, LONG& height) const;
    virtual LONG CheckPalette(LONG& extended) const { (void)extended; return 0; }
    // Resamples the loaded file to width x height (the stretch copy that keeps one source pixel of
    // those that merge, colour-on-colour), keeping its bit count and colour table; the file then
    // holds the new pixels and sizes. A file of that size already is not touched.
    virtual LONG Scale(LONG width, LONG height, LONG& extended);
    // The file's picture for the stretch copy; none for a bit count it cannot take.
    std::optional<plat::gdi::Dib> pixels() const;
    virtual LONG Convert(LONG width, LONG height, LONG& extended) = 0;

    // Little-endian values of the file; 0 past its end.
    std::uint32_t u32(size_t at) const;
    std::uint16_t u16(size_t at) const;
    LONG unusable(LONG& extended) const;
    // The row stride of the pixel data for a width and bit count.
    static size_t stride(LONG width, LONG bits) { return (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4; }

    std::vector<BYTE> m_file;
    Parts m_parts;
    LONG m_width = 0, m_height = 0;
    bool m_loaded = false;
    LONG m_state = 0;
};

}   // namespace linedisplay
