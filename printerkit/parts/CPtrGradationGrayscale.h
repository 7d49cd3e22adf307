// The grey-scale tone converter over the raster-tone library: a whole 24-bit BMP image to the
// printer's command bytes. The library is RasterToneLib.so from the folder of the module that holds
// the service object, loaded once when the converter is made, and only when it is a regular file
// that neither group nor others may write; a configured folder is never used.
//
// Convert: 106 without the library; 111 when its export is missing, when the size call does not
// give 0 with a size of 1 byte to 64 MiB, or when the fill call fails or reports no bytes or more
// than the buffer. out then stays as it was.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/image/CPtrTransBitmap.h"
#include "printerkit/parts/PartHolders.h"

#include <array>
#include <cstdint>
#include <string>

namespace printerkit {

class CPtrGradationGrayscale : public CPtrBaseGradation {
public:
    explicit CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder);
    ~CPtrGradationGrayscale() override;
    CPtrGradationGrayscale(const CPtrGradationGrayscale&) = delete;
    CPtrGradationGrayscale& operator=(const CPtrGradationGrayscale&) = delete;

    long Convert(CStringEx& out, CStringEx image, long length) override;

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    bool LibraryLoaded() const { return m_library != nullptr; }

    // The largest output the library may ask for.
    static constexpr std::int32_t kMaxOutput = 64 << 20;

protected:
    // The library from `folder` (tests hand in a folder of fake libraries).
    CPtrGradationGrayscale(CPtrBaseProperty** propertyHolder, const std::string& folder);
    // The tone parameter block's last value.
    virtual std::int32_t ReservedParameter() const { return 0; }

private:
    HMODULE m_library = nullptr;
    CPtrBaseProperty** m_propertyHolder;
};

// The wide C132 family: the parameter block ends with 368.
class CPtrC132GradationGrayscale : public CPtrGradationGrayscale {
public:
    using CPtrGradationGrayscale::CPtrGradationGrayscale;
    ~CPtrC132GradationGrayscale() override;

protected:
    std::int32_t ReservedParameter() const override { return 368; }
};

}   // namespace printerkit
