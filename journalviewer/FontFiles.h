// File steps of the receipt renderer binding: the font archive cut out of the renderer's model
// file (multi.efx: "DSC_PDATA" in UTF-16LE, then a ZIP of one entry), its unpacking with
// UnZip.so from the program folder, and the BMP writer for the finished receipt picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace journalviewer {

// 0, or 1 when the model file is missing, unreadable, has no marker or its archive does not fit.
// Prints " Zip sp = ", " Zip ep = ", " Zip fs = " lines (or "[RESULT] ERROR") to stdout.
int cutOutFontArchive(const std::string& modelFile, const std::string& archivePath);

// The unzip library's result, or -1 when UnZip.so is missing from the program folder or older
// than 6 (or asks for a newer caller interface than 6.0.0). flag 0 lists instead of extracting.
int unpackFonts(const std::string& programFolder, const std::string& archivePath, const std::string& folder,
                int flag);

// Opens a file of the data folder for writing from its start, mode 0644 whatever the umask (an
// existing file is given that mode too); a link in its place is not followed. nullptr on error.
std::FILE* createDataFile(const std::string& path);

// One picture row as the writer wants it: three planes of `width` bytes each, top row 0.
struct BmpRow {
    const std::uint8_t* plane1;
    const std::uint8_t* plane2;
    const std::uint8_t* plane3;
};
using BmpRowSource = std::function<BmpRow(int row)>;

// Writes a BMP of 24, 8, 4 or 1 bits per pixel into an open file, the rows taken one at a time
// from `rows` (bottom row first); the file stays open. 24 bits: plane 3, 2, 1 per pixel; 8 and 4
// bits: grey from plane 2; 1 bit: set from 128. 1 when written, 0 for another depth (nothing
// written) or a write error.
int writeBmp(std::FILE* file, int width, int height, int bitsPerPixel, const BmpRowSource& rows);
// The same from whole planes of width * height bytes, top row first.
int writeBmp(std::FILE* file, const std::uint8_t* plane1, const std::uint8_t* plane2,
             const std::uint8_t* plane3, int width, int height, int bitsPerPixel);

}   // namespace journalviewer
