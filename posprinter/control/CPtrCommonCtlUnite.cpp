// The joined bitmap of the barcode-image mode: a picture file and the kept symbol image side by
// side on one canvas (the kit's CPtrUniteData), written as one BMP file for the bitmap methods.
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posshared/COposRegistry.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrUniteData.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PrivateFiles.h"
#include "printerkit/station/StationUnits.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
constexpr const char* kUnitedName = "Unite.bmp";
// The composition's argument codes, passed on one higher.
constexpr LONG kFirstRaisedCode = 300001, kLastRaisedCode = 300004;

// The folder the joined bitmap goes to: the kit's TemporaryDir, else its OposDir; empty without.
std::string unitedFolder()
{
    posshared::COposRegistry kit;
    if (kit.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk) return {};
    std::string folder;
    if (kit.QueryString("TemporaryDir", folder) == posshared::kRegOk && !folder.empty()) return folder;
    if (kit.QueryString("OposDir", folder) == posshared::kRegOk && !folder.empty()) return folder;
    return {};
}

// Made new in a folder others may not write into: an earlier file of the name is removed first, a
// link of the name is never written through, and a file not written whole is not left behind.
bool writeNew(const std::string& folder, const std::vector<BYTE>& bytes)
{
    if (!printerkit::IsTrustedFolder(folder)) return false;
    const std::string path = plat::joinPath(folder, kUnitedName);
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || done != bytes.size()) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}   // namespace

LONG CPtrCommonCtl::WriteUnitedBitmap(const std::string& fileName, LONG* ext)
{
    *ext = 0;
    LONG extended = 0;
    const auto fail = [&](LONG rc) {
        *ext = extended >= kFirstRaisedCode && extended <= kLastRaisedCode ? extended + 1 : extended;
        return rc;
    };
    if (m_keptSymbol.image.empty()) return OPOS_E_FAILURE;
    printerkit::CPtrBaseOptions* options = m_options;
    printerkit::CPtrUniteData unite(printerkit::kIndexReceipt, &m_property, &options);
    if (const LONG rc = unite.SetFirstImage(fileName, printerkit::kBmpAsIs, printerkit::kBmpLeft, extended);
        rc != OPOS_SUCCESS)
        return fail(rc);
    unite.SetSecondImage(m_keptSymbol.image.data(), static_cast<LONG>(m_keptSymbol.image.size()),
                         m_keptSymbol.spacing, m_keptSymbol.alignment);
    std::vector<BYTE> image;
    LONG origin = 0;
    if (const LONG rc = unite.Unite(m_uniteFlags, image, origin, extended); rc != OPOS_SUCCESS) return fail(rc);
    return writeNew(unitedFolder(), image) ? OPOS_SUCCESS : OPOS_E_FAILURE;
}

}   // namespace posprinter
