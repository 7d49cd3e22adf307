/*
 * Feeds a picture, from a file or from memory, through the base class's load steps and builds its
 * printable rows straight away into m_rows. The picture passes through m_converter, which the load
 * steps fill before the rows are made from it. A separate path writes a copy of a bitmap file
 * turned by 180 degrees into a folder named in the registry. It cuts the file into header,
 * information block and pixels, turns only the pixels and writes the three parts back in the same
 * order.
 */
#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmp.h"
#include "posshared/COposRegistry.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
constexpr const char* kHalfTurnName = "OPOSTEMP.bmp";

// Puts bytes together least significant first, without a range check: the caller must know that at
// + 4 bytes are present.
std::uint32_t le32(const CStringEx& b, std::size_t at)
{
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
        std::uint32_t{b[at + 3]} << 24;
}

std::uint32_t le16(const CStringEx& b, std::size_t at)
{
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8;
}

bool writeAll(int fd, const CStringEx& bytes)
{
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the rest is offered again; a return of 0 counts as
    // failure, or the loop could spin for good.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}   // namespace

// The result has the size of the input. A depth other than 1, 4 or 8 bits, or measures that do not
// fit the bytes given, yield zeros only.
CStringEx BmpHalfTurnPixels(const CStringEx& pixels, LONG width, LONG rows, LONG rowBytes, LONG bits)
{
    CStringEx out;
    out.assign(pixels.size(), 0);
    if ((bits != 1 && bits != 4 && bits != 8) || width <= 0 || rows <= 0 || rowBytes <= 0) return out;
    // Taken in 64 bits, since width times depth can exceed a 32-bit LONG.
    if (std::int64_t{width} * bits > std::int64_t{rowBytes} * 8) return out;
    if (std::int64_t{rowBytes} * rows > static_cast<std::int64_t>(pixels.size())) return out;
    const std::size_t rb = static_cast<std::size_t>(rowBytes);
    auto get = [&](std::size_t row, LONG x) -> unsigned {
        const BYTE* r = pixels.data() + row * rb;
        if (bits == 8) return r[x];
        if (bits == 4) return (r[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        return (r[x / 8] >> (7 - x % 8)) & 0x01;
    };
    // Below 8 bits the value is ORed in, which works because out starts as zeros and each pixel is
    // written once. Padding at the row ends stays 0.
    auto put = [&](std::size_t row, LONG x, unsigned v) {
        BYTE* r = out.data() + row * rb;
        if (bits == 8)
            r[x] = static_cast<BYTE>(v);
        else if (bits == 4)
            r[x / 2] = static_cast<BYTE>(r[x / 2] | (v << (x % 2 ? 0 : 4)));
        else
            r[x / 8] = static_cast<BYTE>(r[x / 8] | (v << (7 - x % 8)));
    };
    const std::size_t n = static_cast<std::size_t>(rows);
    // With 10 pixels, 2 rows and 1 bit, pixel 0 of row 0 comes from pixel 9 of row 1: byte 1 of
    // that row, shifted down by 7 - 9 % 8 = 6.
    for (std::size_t row = 0; row < n; ++row)
        for (LONG x = 0; x < width; ++x) put(row, x, get(n - 1 - row, width - 1 - x));
    return out;
}

LONG CPtrBmpPrintBuffered::PrintBitmap(const std::string& fileName, LONG alignment, LONG width,
                                       LONG& extended, LONG printSpeed)
{
    return refuseWithoutRows(loadFile(
        fileName, alignment, width, extended, printSpeed,
        [&](LONG tw, LONG th) { return ConvertImageFileInto(fileName, tw, th, m_converter, printSpeed); },
        [this] { MakeBufferedRows(m_rows, m_converter); }));
}

// The second argument is ignored, and no conversion step is passed here as PrintBitmap does.
LONG CPtrBmpPrintBuffered::PrintMemoryBitmap(const std::string& data, LONG, LONG alignment, LONG width,
                                             LONG& extended, LONG printSpeed)
{
    return refuseWithoutRows(loadMemory(data, alignment, width, extended, printSpeed, true,
                                        [this] { MakeBufferedRows(m_rows, m_converter); }));
}

LONG CPtrBmpPrintBuffered::ConvertImageFileInto(const std::string& fileName, LONG targetWidth,
                                                LONG targetHeight, CPtrTransBitmap& converter,
                                                LONG printSpeed)
{
    return convertFileInto(converter, fileName, targetWidth, targetHeight, printSpeed);
}

LONG CPtrBmpPrintBuffered::WriteHalfTurnCopy(const std::string& fileName, LONG& extended)
{
    extended = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return OPOS_E_NOEXIST;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 15) return OPOS_E_EXTENDED;
    // The ceiling of 256 MiB also keeps the later casts of lengths and offsets to int in range.
    if (length > std::streamoff{256} << 20) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    in.seekg(0);
    CStringEx file;
    file.assign(static_cast<std::size_t>(length), 0);
    if (!in.read(reinterpret_cast<char*>(file.data()), length)) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }

    // The headers' fields are checked against the bytes present.
    const std::uint32_t offset = le32(file, 10);
    if (offset < 15 || offset > file.size()) return OPOS_E_EXTENDED;
    const CStringEx header = file.Left(14);
    const CStringEx info = file.Mid(14, static_cast<int>(offset - 14));
    if (info.size() < 4) return OPOS_E_EXTENDED;
    const std::uint32_t infoSize = le32(info, 0);
    // Apart from the 12-byte core header, at least 16 bytes are needed, because the bit count is
    // read from bytes 14 and 15.
    if ((infoSize != 12 && infoSize <= 15) || infoSize > info.size()) return OPOS_E_EXTENDED;
    LONG width = 0, height = 0, bits = 0;
    if (infoSize == 12) {
        width = static_cast<LONG>(le16(info, 4));
        // The core header's height is read as signed: 0xFFFE becomes -2, a picture of two rows
        // stored top down.
        height = static_cast<LONG>(static_cast<std::int16_t>(le16(info, 6)));
        bits = static_cast<LONG>(le16(info, 10));
    } else {
        width = static_cast<LONG>(le32(info, 4));
        height = static_cast<LONG>(le32(info, 8));
        bits = static_cast<LONG>(le16(info, 14));
    }
    const CStringEx pixels = file.Mid(static_cast<int>(offset));
    // The sign only tells the row order. Reversing rows and pixels gives a half turn in either
    // order, so the header can keep its sign.
    const LONG rows = height < 0 ? -height : height;
    if (rows == 0 || width <= 0) {
        extended = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    // Derived from the bytes present, so row padding is included: 24 bytes in 3 rows give 8 a row.
    const LONG rowBytes = static_cast<LONG>(pixels.size() / static_cast<std::size_t>(rows));
    const CStringEx turned = BmpHalfTurnPixels(pixels, width, rows, rowBytes, bits);

    posshared::COposRegistry reg;
    std::string folder;
    if (reg.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk ||
        reg.QueryString("OposDir", folder) != posshared::kRegOk || folder.empty())
        return OPOS_E_FAILURE;
    if (folder.back() != '/') folder += '/';
    const std::string target = folder + kHalfTurnName;
    // Created new: an existing file or link of that name is never written through.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // O_EXCL also brings a copy left by an earlier call here; it has to be removed before the next
    // one is written.
    if (fd < 0) return OPOS_E_FAILURE;
    // Size, depth and colour table are unchanged by the turn, so both headers go out as they were
    // read.
    const bool ok = writeAll(fd, header) && writeAll(fd, info) && writeAll(fd, turned);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    if (::close(fd) != 0 || !ok) {
        ::unlink(target.c_str());
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}

}   // namespace printerkit
