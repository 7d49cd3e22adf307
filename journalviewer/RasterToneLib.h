// The viewer's binding of the raster library: a logo BMP to the printer commands that define it
// under two key codes (BmpFileToRaster, asked twice: first for the size, then for the bytes).
#pragma once

#include "outside/RasterToneLib/RasterToneLib.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <string>

namespace journalviewer {

using BmpFileToRaster_t = decltype(&::BmpFileToRaster);

class CRasterToneLib {
public:
    CRasterToneLib() = default;
    ~CRasterToneLib();
    CRasterToneLib(const CRasterToneLib&) = delete;
    CRasterToneLib& operator=(const CRasterToneLib&) = delete;

    void bind(const std::string& libraryPath);
    bool bound() const { return m_bmpFileToRaster != nullptr; }
    // Writes the raster file; false (and no file) when the library is missing or refuses.
    bool convert(const std::u16string& bmpPath, const std::string& rasterPath, std::int32_t keyCode1,
                 std::int32_t keyCode2, std::int32_t tones);

    static constexpr std::int32_t kRecordKind = RTL_FORM_DEFINE_BY_KEY;
    static constexpr std::int32_t kMode = 2;
    // Larger answers are not believed: a logo's commands stay far below this.
    static constexpr std::int32_t kMaxRasterBytes = 16 << 20;

private:
    HMODULE m_module = nullptr;
    BmpFileToRaster_t m_bmpFileToRaster = nullptr;
};

}   // namespace journalviewer
