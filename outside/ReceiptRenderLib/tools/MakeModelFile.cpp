// Writes the renderer's model file: the marker "DSC_PDATA" in UTF-16LE, then a ZIP archive of
// the font description. usage: MakeModelFile OUT.efx FONT_DESCRIPTION
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Returns 2 for wrong usage and 1 when reading, archiving or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeModelFile OUT.efx FONT_DESCRIPTION\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "MakeModelFile: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The archive is first made in a file beside the output, then read back and removed, so that
    // the marker can be put before it.
    const std::string zipPath = std::string(argv[1]) + ".zip";
    zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    // The steps stop at the first failure, and ok stays false.
    bool ok = zf &&
        zipOpenNewFileInZip64(zf, "font_multi.rcx", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                              0) == ZIP_OK &&
        zipWriteInFileInZip(zf, font.data(), static_cast<unsigned>(font.size())) == ZIP_OK &&
        zipCloseFileInZip(zf) == ZIP_OK;
    // Closing writes the archive's directory, so it must come before the file is read back. It
    // also runs after a failed step, to release the handle.
    if (zf && zipClose(zf, nullptr) != ZIP_OK) ok = false;
    std::ifstream archive(zipPath, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(archive)), std::istreambuf_iterator<char>());
    std::remove(zipPath.c_str());
    if (!ok || zip.empty()) {
        std::fprintf(stderr, "MakeModelFile: cannot make the archive\n");
        return 1;
    }
    std::string out;
    // An ASCII character in UTF-16LE is its byte and a zero: 'D' gives 44 00, and the nine
    // characters give 18 bytes.
    for (char c : std::string("DSC_PDATA")) {
        out += c;
        out += '\0';
    }
    out += zip;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "MakeModelFile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
