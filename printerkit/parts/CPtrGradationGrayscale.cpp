/*
 * Turns a BMP image into printer command bytes through one export of a library loaded in the
 * constructor. Convert calls that export twice with the same parameters, first without a buffer to
 * learn the size and then with a buffer of that size. The destructor gives the library handle
 * back, which is why the class cannot be copied.
 */
#include "printerkit/parts/CPtrGradationGrayscale.h"

#include "outside/RasterToneLib/RasterToneLib.h"
#include "platform/base/Module.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/TrustedLibrary.h"
#include "printerkit/station/StationIds.h"

#include <vector>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr const char* kLibraryName = "RasterToneLib.so";
constexpr std::int32_t kTones = 16;
constexpr std::int32_t kStoreAndPrint = 112;
using ToneExport = decltype(&RasterToneLib);

}   // namespace

CPtrGradationGrayscale::CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder)
    : CPtrGradationGrayscale(propertyHolder, ServiceModuleFolder())
{}

CPtrGradationGrayscale::CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder, const std::string& folder)
    : m_library(LoadTrustedLibrary(folder, kLibraryName)), m_propertyHolder(propertyHolder)
{}

CPtrGradationGrayscale::~CPtrGradationGrayscale()
{
    if (m_library) FreeLibrary(m_library);
}

CPtrC132GradationGrayscale::~CPtrC132GradationGrayscale() = default;

long CPtrGradationGrayscale::Convert(CStringEx& out, CStringEx image, long length)
{
    if (!m_library) return OPOS_E_ILLEGAL;
    const auto convert = plat::symbol<ToneExport>(m_library, "RasterToneLib");
    if (!convert) return OPOS_E_FAILURE;
    if (length < 0 || static_cast<std::size_t>(length) > image.size()) return OPOS_E_FAILURE;

    // The holder is read at each call, so a property object exchanged later is still found.
    // Without one the mode is 0, as for a resolution other than 203.
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    const std::int32_t mode = p && p->GetPropertyNumber(stid::DpiX, 0, 1) == 203 ? 2 : 0;
    const std::array<std::int32_t, 4> params{kStoreAndPrint, 1, 1, ReservedParameter()};
    const auto bytes = static_cast<std::int32_t>(length);

    std::int32_t n = 0;
    if (convert(image.data(), bytes, kTones, nullptr, &n, params.data(), mode) != 0 || n < 1 ||
        n > kMaxOutput)
        return OPOS_E_FAILURE;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(n));
    // Goes in as the buffer's size and comes back as the bytes filled; with n = 5000, a returned
    // 4800 yields a 4800-byte result, while 5001 is refused.
    std::int32_t written = n;
    if (convert(image.data(), bytes, kTones, buffer.data(), &written, params.data(), mode) != 0 ||
        written < 1 || written > n)
        return OPOS_E_FAILURE;
    out = CStringEx(buffer.data(), written);
    return OPOS_SUCCESS;
}

}   // namespace printerkit
