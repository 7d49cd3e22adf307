/*
 * Loads the raster library at run time and has it turn a logo BMP into a file of printer commands;
 * convert returns false until bind has found the function.
 */
#include "journalviewer/RasterToneLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <vector>

namespace journalviewer {

CRasterToneLib::~CRasterToneLib()
{
    if (m_module) FreeLibrary(m_module);
}

void CRasterToneLib::bind(const std::string& libraryPath)
{
    // Cleared before the old module goes, so that a failed load cannot leave a pointer into a
    // freed library.
    m_bmpFileToRaster = nullptr;
    if (m_module) FreeLibrary(m_module);
    m_module = plat::loadModule(libraryPath);
    if (m_module) m_bmpFileToRaster = plat::symbol<BmpFileToRaster_t>(m_module, "BmpFileToRaster");
}

bool CRasterToneLib::convert(const std::u16string& bmpPath, const std::string& rasterPath,
                             std::int32_t keyCode1, std::int32_t keyCode2, std::int32_t tones)
{
    if (!m_bmpFileToRaster) return false;
    const std::int32_t params[5] = {kRecordKind, keyCode1, keyCode2, 0, 0};
    std::int32_t count = 0;
    // With no buffer this call only asks for the size; count alone decides whether to go on.
    m_bmpFileToRaster(bmpPath.c_str(), tones, nullptr, &count, params, kMode);
    if (count <= 0 || count > kMaxRasterBytes) return false;
    std::vector<std::uint8_t> buffer(static_cast<size_t>(count));
    std::int32_t written = count;
    if (m_bmpFileToRaster(bmpPath.c_str(), tones, buffer.data(), &written, params, kMode) != 0) return false;
    // The second answer may be shorter than the first, and only that many bytes reach the file.
    if (written < 0 || written > count) return false;
    return plat::writeFileAtomic(
        rasterPath,
        std::string_view(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written)), 0644);
}

}   // namespace journalviewer
