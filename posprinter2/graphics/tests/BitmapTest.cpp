// This service's bitmaps on the receipt values a test pins, this service's command builder and the
// bitmap parts its factory makes (BitmapParts.h): the creator's class table and file kinds, the
// registered bitmaps, NV and downloaded images, line bitmaps, the printing base, the band tables of
// the graphics, raster and variable bitmaps, and the multi-tone bitmap, all in this service's
// command numbering.
#include "posprinter2/graphics/BitmapParts.h"
#include "posprinter2/graphics/NVGraphicByKey.h"

#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posshared/COposRegistry.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpDownload.h"
#include "printerkit/bitmap/CPtrBmpGradation.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/ImgRaster.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using printerkit::testing::Options;
using printerkit::testing::StationValues;
using Bytes = std::vector<BYTE>;

// A reference to the shared table, which load() and the tests that build a bitmap directly hand to
// SetCommandIds, so those bitmaps send the same command numbers that cmd() uses in the expected
// data.
constexpr const BitmapCommandIds& kIds = kServiceBBitmapIds;
// Option colours keep red in the lowest byte, the reverse of the palette entries in fourBit(),
// where red is 0xFF0000. Mixing the two orders would make the red plane tests look for blue.
constexpr LONG kRed = 0x0000FF, kWhite = 0xFFFFFF;

// Palette entry 0 is black and entry 1 is white, so the default fill 0x00 gives an all-black
// picture and 0xFF would give an all-white one.
Bytes oneBit(LONG width, LONG height, BYTE fill = 0x00)
{
    return bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, Bytes(ImgRowBytes(width, 1) * height, fill));
}
// Black (0) and red (1) pixels in stripes of 4 columns.
Bytes fourBit(LONG width, LONG height)
{
    // All sixteen entries start white; the next two lines replace the two that the pixels really
    // use.
    std::vector<std::uint32_t> palette(16, 0xFFFFFF);
    palette[0] = 0x000000;
    palette[1] = 0xFF0000;   // red in the file's blue-green-red order
    Bytes pixels(ImgRowBytes(width, 4) * height, 0x00);
    // One byte holds two pixels, hence the step of 2 and the index x / 2. For width 16 a row is 00
    // 00 11 11 00 00 11 11: x 0 and 2 fall in stripe 0, x 4 and 6 in stripe 1, and so on.
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; x += 2)
            pixels[static_cast<std::size_t>(y) * ImgRowBytes(width, 4) + static_cast<std::size_t>(x / 2)] =
                (x / 4) % 2 ? 0x11 : 0x00;
    return bmp(width, height, 4, 0, palette, pixels);
}
// The palette is a grey ramp, since i * 0x010101 puts the same value in all three channels. Every
// pixel is index 0x10, a dark grey, so the picture is neither two-coloured nor a 24-bit
// photograph.
Bytes eightBit(LONG width, LONG height)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101;
    return bmp(width, height, 8, 0, palette, Bytes(ImgRowBytes(width, 8) * height, 0x10));
}
// A picture without a palette. Every seventh byte is darker, and as 7 is no multiple of 3 the dark
// byte moves through the three colour channels instead of staying in one.
Bytes twentyFourBit(LONG width, LONG height)
{
    Bytes pixels(ImgRowBytes(width, 24) * height, 0x80);
    for (std::size_t i = 0; i < pixels.size(); i += 7) pixels[i] = 0x20;
    return bmp(width, height, 24, 0, {}, pixels);
}

// An empty head counts as no match. Otherwise an expected command that the builder returned as
// empty would match any data and the test would pass without checking anything.
bool startsWith(const CStringEx& s, const CStringEx& head)
{
    return !head.empty() && s.size() >= head.size() && std::equal(head.begin(), head.end(), s.begin());
}

// A tone converter that records the picture it was given and answers one fixed row.
class RecordingGradation : public CPtrBaseGradation {
public:
    // The image arrives as bitmap bytes, so it is parsed again with CPtrTransBitmap to learn its
    // size. Recording the size here is how GradationBitmap can tell whether the picture was turned
    // before or after the conversion.
    long Convert(CStringEx& out, CStringEx image, long) override
    {
        CPtrTransBitmap seen;
        long ext = 0;
        seen.SetBitmap(image, static_cast<long>(image.size()), ext);
        width = seen.GetWidth();
        height = seen.GetHeight();
        // Four fixed bytes take the place of real tone data, so a test can compare the complete
        // print data for equality.
        out = CStringEx("TONE", 4);
        return fail ? 111 : 0;
    }
    long width = 0, height = 0;
    bool fail = false;
};

// A bitmap that tells when it is deleted.
class Tracked : public CPtrBmpVariable {
public:
    // The base gets no properties, commands or options, so this object serves as a list entry and
    // not as something to print. The kind is written straight into m_printMethod, which lets a
    // test present any printing method to the list without loading a picture.
    Tracked(int* deleted, LONG kind) : CPtrBmpVariable(0, nullptr, nullptr, nullptr), m_deleted(deleted)
    {
        m_printMethod = kind;
    }
    ~Tracked() override { ++*m_deleted; }
    // The ten bytes give the define data a known length, from which the downloaded-image size in
    // the registered list test is worked out.
    LONG GetDefineData(CStringEx& out) override
    {
        out = CStringEx("ABCDEFGHIJ", 10);
        return OPOS_SUCCESS;
    }

private:
    int* m_deleted;
};

// The bitmaps and the creator receive the addresses of propertyPtr, rcmdPtr and options, not
// copies. A test can therefore call set() or change options.values after SetUp, and the next
// bitmap made follows the new values. The reverse also holds: a value changed for one section
// stays in force for the rest of that test until it is set back.
class ServiceBBitmaps : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        rcmd = std::make_unique<posprinter2::CPtrCommonRcmd>(&propertyPtr);
        // The owner stays in rcmd, and this plain base pointer is the variable whose address the
        // bitmaps take. It must be filled before the creator or a bitmap is used.
        rcmdPtr = rcmd.get();
        // A 203 dpi receipt of 576 dots in dots mode, at letter quality, every alignment, with
        // image densities equal to the head's.
        set(8013, 1, -1);
        set(stid::DpiX, 203);
        set(stid::DpiY, 203);
        set(stid::LineWidthMax, 576);
        set(stid::FunctionFlags, 0x03);
        // Letter quality decides which image density applies: the Quality densities at 1, the
        // Speed densities at 0. Both properties are written together so that they cannot disagree.
        letterQuality(1);
        // The loop relies on the density ids being consecutive from the first to the last. With
        // image and head density both 203, one picture pixel is one printed dot, so a 16 x 8
        // picture prints 16 dots wide unless a test changes a density.
        for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) set(id, 203);
        set(stid::BaseLine, 0);
        set(stid::Head, 0);
        for (LONG id : {stid::BmpDownloadX, stid::BmpDownloadY}) set(id, 255);
        set(stid::BmpDownloadXY, 255 * 255);
        for (LONG id : {stid::BmpRasterX, stid::BmpVariableX, stid::GraphicsDownloadX, stid::GraphicsNVX})
            set(id, 1024);
        for (LONG id : {stid::BmpRasterY, stid::BmpVariableY, stid::RasterBandY, stid::GraphicsDownloadY,
                        stid::GraphicsNVY})
            set(id, 1024);
        set(stid::PrintAreaWidth, 512);
        set(stid::PrintAreaHeight, 1662);
        set(stid::Cap2Color, 0);
        creator.reset(posprinter2::MakeBitmapCreator(&propertyPtr, &rcmdPtr, &options));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null creator.
        ASSERT_TRUE(creator);
    }
    // Values are stored under the pair of id and station. Station 0, the default, is the receipt;
    // ids 8013 and 11 are written with station -1, and leaving out that argument would store them
    // under another key.
    void set(LONG id, LONG value, LONG station = 0) { values.set[{id, station}] = value; }
    void letterQuality(LONG q)
    {
        set(8007, q);
        set(stid::LetterQuality, q);
    }
    std::string write(const std::string& name, const Bytes& bytes)
    {
        // The stream is a temporary that is flushed and closed at the end of its statement, so the
        // file is complete before the path is returned. Writing a name again replaces the earlier
        // file.
        const std::string path = at(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Parameters left at -1 are the ones a command does not use. Expected data comes from the same
    // builder that the bitmaps use, so the tests prove which commands are sent, with which
    // parameters and in which order, and mostly not the bytes inside each command.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return rcmd->GetCommand(id, 0, p1, p2, p3, p4);
    }
    // A bitmap of a class, made as the creator makes them, loaded from a file.
    template <class T>
    std::unique_ptr<T> load(const Bytes& picture, LONG width = kBmpAsIs, LONG alignment = 0,
                            LONG* rc = nullptr, LONG* ext = nullptr, LONG speed = 0)
    {
        // The class is built directly, so a test gets the type it names whatever stid::Bitmap
        // would make the creator choose. The ids and rules go in before PrintBitmap, because the
        // loaded bands already contain commands.
        auto b = std::make_unique<T>(0, &propertyPtr, &rcmdPtr, &options);
        b->SetCommandIds(kIds);
        b->SetRules(kServiceBBitmapRules);
        LONG e = 0;
        const LONG r = b->PrintBitmap(write("p.bmp", picture), alignment, width, e, speed);
        // Both results are optional. A caller that passes neither learns of a failed load only
        // through its later expectations about size or rows.
        if (rc) *rc = r;
        if (ext) *ext = e;
        return b;
    }
    CStringEx print(CPtrBaseBmp& b, LONG after = kBmpLeft, LONG rotation = kBmpRotateNormal,
                    LONG pageMode = 0)
    {
        CStringEx out;
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. After
        // a failure the data made so far is still returned and the caller's comparison runs too.
        EXPECT_EQ(b.MakePrintData(out, after, rotation, pageMode), OPOS_SUCCESS);
        return out;
    }

    StationValues values;
    CPtrBaseProperty* propertyPtr = &values;
    std::unique_ptr<posprinter2::CPtrCommonRcmd> rcmd;
    CPtrCommonRcmd* rcmdPtr = nullptr;
    Options options;
    // Declared last and so destroyed first, while the properties, commands and options it points
    // to still exist.
    std::unique_ptr<CPtrBitmapCreator> creator;
};

// ---- the creator

TEST_F(ServiceBBitmaps, CreatorClassTable)
{
    struct Row {
        LONG flags, bmpRaster;
        LONG kind;   // 0: none
        bool notPage;
        const char* source;
    };
    // The rows fix the order of choice. 0x20 decides first: with 0x01 it gives nothing, although
    // 0x01 alone gives a line bitmap. 0x80 comes next and overrides 0x02 unless the option is 1.
    // After that 0x02 wins over 0x04, and 0x04 over 0x01. A graphics kind is the flag 0x20 plus
    // the form, as in 0x20 | 0x02 = 0x22.
    const Row rows[] = {
        /* 0*/ {0x20 | 0x02, 0, 0x22, false, "0x20 with 0x02: raster graphics"},
        /* 1*/ {0x20 | 0x04, 0, 0x24, false, "0x20 with 0x04: column graphics"},
        /* 2*/ {0x20 | 0x01, 0, 0, false, "0x20 without 0x02 and 0x04: none"},
        /* 3*/ {0x80 | 0x02, 0, 0x01, false, "0x80, OptionBmpRaster 0: line"},
        /* 4*/ {0x80 | 0x02, 1, 0x02, true, "0x80, OptionBmpRaster 1: raster, not in a page"},
        /* 5*/ {0x02 | 0x04, 0, 0x02, false, "0x02: raster"},
        /* 6*/ {0x04 | 0x01, 0, 0x04, false, "0x04: variable"},
        /* 7*/ {0x01, 0, 0x01, false, "0x01: line"},
        /* 8*/ {0x08, 0, 0, false, "no printing method"},
    };
    for (const Row& r : rows) {
        set(stid::Bitmap, r.flags);
        // Written for every row, so that the 1 of row 4 does not carry over into the rows after
        // it.
        options.values[12] = r.bmpRaster;
        std::unique_ptr<CPtrBaseBmp> b(creator->CreatePrintBitmap(0));
        SCOPED_TRACE(r.source);
        if (r.kind == 0) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPrintMethod(), r.kind);
        // The not-page class reports the same method, 0x02, as the plain raster class, so only the
        // type tells the two apart.
        EXPECT_EQ(dynamic_cast<CPtrBmpRasterNotPage*>(b.get()) != nullptr, r.notPage);
        // The same flags that gave a bitmap on station 0 must give null on station 1. The
        // unique_ptr frees the object should one be returned after all.
        EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreatePrintBitmap(1)), nullptr) << "receipt only";
    }
    // The stored methods and the multi-tone bitmap.
    set(stid::Bitmap, 0x10 | 0x08 | 0x20 | 0x02);
    // The stored kinds are sums of flags: 0x10 | 0x20 | 0x02 is 0x32 for NV raster graphics, and
    // 0x08 | 0x20 | 0x02 is 0x2A for downloaded raster graphics.
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateNVBitmap(0))->GetPrintMethod(), 0x32);
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateDownloadBitmap(0))->GetPrintMethod(), 0x2A);
    set(stid::Bitmap, 0x10 | 0x08 | 0x20 | 0x04 | 0x40);
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateNVBitmap(0))->GetPrintMethod(), 0x34);
    // With 0x40 set the download way falls back to the plain method 0x08, while the NV bitmap made
    // from the same flags keeps its graphics kind 0x34.
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateDownloadBitmap(0))->GetPrintMethod(), 0x08);
    set(pid::MultiTone, 0);
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateGradationBitmap(0)), nullptr);
    set(pid::MultiTone, 1);
    // The method is 0x22 even though the flags in force name the column form, 0x04. The multi-tone
    // kind does not follow that flag; the MultiTone property decides whether the bitmap is made at
    // all.
    EXPECT_EQ(std::unique_ptr<CPtrBaseBmp>(creator->CreateGradationBitmap(0))->GetPrintMethod(), 0x22);
}

TEST_F(ServiceBBitmaps, OnlyBmpFilesAndDataAreTaken)
{
    set(stid::Bitmap, 0x02);
    set(pid::MultiTone, 1);
    // Each entry holds just the opening bytes of its format, which is enough for the file kind to
    // be recognised and refused before any picture data matters.
    const std::pair<const char*, Bytes> refused[] = {
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a'}},
        {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}},
    };
    for (const auto& [kind, head] : refused) {
        CPtrBaseBmp* b = nullptr;
        LONG ext = 0;
        // Both ways into the creator are tried with the same file, as the plain and the multi-tone
        // call must refuse the same kinds. On failure the out pointer has to stay null, which a
        // caller relies on when deciding whether there is something to delete.
        EXPECT_EQ(creator->CreateBitmapFromFile(b, ext, 0, write("x", head), kBmpAsIs, 0, 0, 0, 0, 0),
                  OPOS_E_EXTENDED)
            << kind;
        EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT) << kind;
        EXPECT_EQ(creator->CreateGradationBitmapFromFile(b, ext, 0, write("x", head), kBmpAsIs, 0, 1, 0),
                  OPOS_E_EXTENDED)
            << kind;
        EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT) << kind;
        EXPECT_EQ(b, nullptr);
    }
    CPtrBaseBmp* b = nullptr;
    LONG ext = 0;
    // A missing file is no file, not a bad picture.
    EXPECT_EQ(creator->CreateBitmapFromFile(b, ext, 0, at("missing.bmp"), kBmpAsIs, 0, 0, 0, 0, 0),
              OPOS_E_NOEXIST);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(creator->CreateGradationBitmapFromFile(b, ext, 0, at("missing.bmp"), kBmpAsIs, 0, 1, 0),
              OPOS_E_NOEXIST);
    EXPECT_EQ(b, nullptr);
    // The converter's own checks: pixels shorter than the header says, sizes whose product
    // overflows.
    Bytes cut = oneBit(64, 64);
    // A 64 x 64 picture of one bit has 8 bytes a row and 512 in all. Dropping the last byte leaves
    // 511, the smallest shortage that the length check has to notice.
    cut.resize(cut.size() - 1);
    Bytes huge = oneBit(8, 8);
    // Offsets 18 and 22 of a BMP file hold the width and the height. Each becomes 2147483647, so
    // their product does not fit in 32 bits; a size computed without an overflow check could wrap
    // to a small number and pass.
    printerkit::testing::put32(huge, 18, 0x7FFFFFFF);
    printerkit::testing::put32(huge, 22, 0x7FFFFFFF);
    for (const Bytes& bad : {cut, huge}) {
        EXPECT_EQ(creator->CreateBitmapFromFile(b, ext, 0, write("bad.bmp", bad), kBmpAsIs, 0, 0, 0, 0, 0),
                  OPOS_E_EXTENDED);
        EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
        EXPECT_EQ(b, nullptr);
    }

    // BinaryConversion 1: the nibble form of "BM" is a BMP, "BM" itself is not.
    set(11, 1, -1);
    const Bytes picture = oneBit(16, 8);
    std::string nibbles;
    // Each byte becomes two characters, high half first, by adding 0x30 to the half. Halves above
    // 9 therefore come out as the characters from ':' to '?' and not as letters.
    for (BYTE c : picture) {
        nibbles.push_back(static_cast<char>(0x30 + (c >> 4)));
        nibbles.push_back(static_cast<char>(0x30 + (c & 0x0F)));
    }
    // The signature traced through the loop: 'B' is 0x42 and gives "42", 'M' is 0x4D and gives "4"
    // and 0x30 + 0x0D = 0x3D, which is "=".
    ASSERT_EQ(nibbles.substr(0, 4), "424=");
    EXPECT_EQ(creator->CreateBitmapFromMemory(b, ext, 0, nibbles, 1, kBmpAsIs, 0, 0), OPOS_SUCCESS);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPrintWidth(), 16);
    // A bitmap that the creator returns belongs to the caller. The pointer is cleared afterwards
    // so that the next check can show that a refused call leaves it null.
    delete b;
    b = nullptr;
    EXPECT_EQ(creator->CreateBitmapFromMemory(b, ext, 0, std::string(picture.begin(), picture.end()), 1,
                                              kBmpAsIs, 0, 0),
              OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
    EXPECT_EQ(b, nullptr);
}

TEST_F(ServiceBBitmaps, NvThenDownloadThenPrinting)
{
    set(stid::Bitmap, 0x10 | 0x08 | 0x20 | 0x02);
    // As NV raster graphics this picture needs 64 / 8 * 16 = 128 bytes of pixels plus its
    // commands. That lies under the capacity of 1000 in row 0 and over the 100 in row 1.
    const std::string file = write("p.bmp", oneBit(64, 16));
    struct Row {
        LONG download, nv, key;
        LONG kind;
        const char* source;
    };
    // The choice goes from NV memory to download memory to direct printing. NV needs both room and
    // a key that is not -1, so a row can fail it for either reason; capacities of 0 rule out
    // storing even when a key is given, as in row 4.
    const Row rows[] = {
        /* 0*/ {1000, 1000, 95, 0x32, "fits the NV memory"},
        /* 1*/ {1000, 100, 95, 0x2A, "an NV definition of nvCapacity bytes or more goes to download memory"},
        /* 2*/ {1000, 1000, -1, 0x2A, "no free NV key: the download way"},
        /* 3*/ {0, 1000, -1, 0x22, "no free key and no download memory: printed"},
        /* 4*/ {0, 0, 95, 0x22, "PrintBitmap's capacities 0: printed"},
    };
    for (const Row& r : rows) {
        CPtrBaseBmp* b = nullptr;
        LONG ext = 0;
        EXPECT_EQ(creator->CreateBitmapFromFile(b, ext, 0, file, kBmpAsIs, 0, r.download, r.nv, r.key, 0),
                  OPOS_SUCCESS)
            << r.source;
        ASSERT_NE(b, nullptr) << r.source;
        EXPECT_EQ(b->GetPrintMethod(), r.kind) << r.source;
        delete b;
    }
    // A record of the NV information: only its print command.
    PTR_SHARING_NVIMAGE record;
    record.key = 95;
    record.height = 16;
    record.width = 64;
    CPtrBaseBmp* b = nullptr;
    LONG ext = 0;
    EXPECT_EQ(creator->CreateSharingNVBitmapFromFile(b, ext, 0, file, kBmpLeft, record, 0), OPOS_SUCCESS);
    ASSERT_NE(b, nullptr);
    // The data holds position and key and no definition, since the image is taken to be in the
    // printer already. Nothing follows the key because the bitmap is left-aligned, as is the state
    // to return to, and speed 0 adds no speed commands.
    EXPECT_EQ(print(*b), cmd(25, -1) + cmd(26, 0) + cmd(66, 95));
    delete b;
}

// ---- the registered bitmaps

TEST_F(ServiceBBitmaps, RegisteredListKeepsTheReceiptsTwentyNumbers)
{
    std::unique_ptr<CPtrRegisteredBmpList> list(posprinter2::MakeRegisteredBmpList());
    int deleted = 0;
    auto* b1 = new Tracked(&deleted, 0x04);
    // A result of true means the list has taken the bitmap over and will delete it, either when
    // the number is registered again or when it is removed.
    EXPECT_TRUE(list->RegisterBitmap(0, 5, b1));
    EXPECT_TRUE(list->RegisterBitmap(0, 5, new Tracked(&deleted, 0x04)));
    EXPECT_EQ(deleted, 1) << "replacing deletes the first";

    // Other stations and numbers outside 1..20: nothing stored, nothing found, the caller keeps it.
    Tracked kept(&deleted, 0x04);
    // This object lives on the stack, so the list must not keep it: a later delete by the list
    // would hit memory that was never allocated. The false result tells the caller that ownership
    // has not moved.
    for (auto [station, number] : {std::pair{1, 5}, {2, 5}, {0, 0}, {0, 21}}) {
        EXPECT_FALSE(list->RegisterBitmap(station, number, &kept));
        EXPECT_EQ(list->GetBitmap(station, number), nullptr);
        list->RemoveBitmap(station, number);
        // Preset to 9 so that the 0 expected below proves the call wrote the value even when it
        // finds nothing.
        LONG size = 9;
        EXPECT_EQ(list->GetDownloadedBitmapSize(station, number, size), station == 0 ? 1 : 0);
        EXPECT_EQ(size, 0);
    }
    EXPECT_EQ(deleted, 1);

    // The downloaded-image size: the first downloaded entry decides.
    list->RegisterBitmap(0, 3, new Tracked(&deleted, 0x08));
    LONG size = 0;
    EXPECT_EQ(list->GetDownloadedBitmapSize(0, 3, size), 1);
    EXPECT_EQ(size, 10 - 3);
    // Number 2 comes before number 3 and holds a downloaded graphic, 0x2A. It is now the first
    // downloaded entry and gives result 0 and size 0, although the 0x08 bitmap that gave 7 is
    // still registered at 3. Number 5 has method 0x04 and does not take part.
    list->RegisterBitmap(0, 2, new Tracked(&deleted, 0x2A));
    EXPECT_EQ(list->GetDownloadedBitmapSize(0, 3, size), 0);
    EXPECT_EQ(size, 0);

    // RemoveNVBitmaps (-1): every NV entry, nothing else.
    set(stid::Bitmap, 0x30 | 0x02);
    const std::string file = write("p.bmp", oneBit(16, 8));
    for (LONG n : {7, 8}) {
        CPtrBaseBmp* nv = nullptr;
        LONG ext = 0;
        ASSERT_EQ(creator->CreateBitmapFromFile(nv, ext, 0, file, kBmpAsIs, 0, 0, 1000, n, 0), OPOS_SUCCESS);
        ASSERT_EQ(nv->GetPrintMethod(), 0x32);
        list->RegisterBitmap(0, n, nv);
    }
    // The entries at 5 and 3 have the methods 0x04 and 0x08 and must survive. They show that -1
    // means all numbers whose bitmap is an NV image, not all numbers.
    list->RemoveNVBitmaps(-1);
    EXPECT_EQ(list->GetBitmap(0, 7), nullptr);
    EXPECT_EQ(list->GetBitmap(0, 8), nullptr);
    EXPECT_NE(list->GetBitmap(0, 5), nullptr);
    EXPECT_NE(list->GetBitmap(0, 3), nullptr);
}

// ---- NV images

TEST_F(ServiceBBitmaps, NvImages)
{
    // Key characters of the print command.
    set(stid::Bitmap, 0x30 | 0x04);
    // The two characters are 32 + key / 94 and 32 + key % 94. Key 95 gives 33 and 33, key 0 gives
    // 32 and 32, and 8836 = 94 * 94 gives 126 and 32. They stand at positions 7 and 8 of the
    // eleven-byte command.
    for (auto [key, kc1, kc2] : {std::tuple{95, 33, 33}, {0, 32, 32}, {8836, 126, 32}}) {
        const CStringEx p = cmd(66, key);
        ASSERT_EQ(p.size(), 11u);
        EXPECT_EQ(p[7], kc1) << key;
        EXPECT_EQ(p[8], kc2) << key;
    }
    // Every byte is 1, so the weighted sum is the sum of the weights: 32640 for the first 256
    // bytes and 946 for the other 44, after the weight has started again at 0. The length of 300
    // is what makes the test reach that restart.
    EXPECT_EQ(NvChecksum(CStringEx(Bytes(300, 0x01).data(), 300)), 190) << "weights 0..255 and 0..43: 33586";

    struct Planes {
        LONG flags, twoColours, primary, secondary;
        bool two;
        const char* source;
    };
    // A second plane needs the column form, a station with two colours, and a secondary colour
    // that is neither equal to the primary nor white. Each of the other rows breaks one of these
    // conditions and must fall back to a single plane.
    const Planes planes[] = {
        /* 0*/ {0x30 | 0x04, 1, 0, 0, false, "second colour equal to the first"},
        /* 1*/ {0x30 | 0x04, 1, 0, kWhite, false, "OptionBmpCustom1 16777215"},
        /* 2*/ {0x30 | 0x04, 1, 0, kRed, true, "column, black and red"},
        /* 3*/ {0x30 | 0x02, 0, 0, kRed, false, "raster on a one-colour station"},
    };
    for (const Planes& r : planes) {
        set(stid::Bitmap, r.flags);
        set(stid::Cap2Color, r.twoColours);
        options.values[16] = r.primary;
        options.values[17] = r.secondary;
        options.values[14] = 3;   // the palette as it is
        CPtrBaseBmp* b = nullptr;
        LONG ext = 0;
        ASSERT_EQ(creator->CreateBitmapFromFile(b, ext, 0, write("c.bmp", fourBit(16, 8)), kBmpAsIs, 0, 0,
                                                100000, 95, 0),
                  OPOS_SUCCESS)
            << r.source;
        std::unique_ptr<CPtrBaseBmp> owned(b);
        CStringEx define;
        ASSERT_EQ(b->GetDefineData(define), OPOS_SUCCESS);
        const bool raster = r.flags & 0x02;
        // Raster graphics first delete the key with command 65 and then define it; column graphics
        // go straight to the definition. Parameter 2 of the definition is the number of planes.
        const CStringEx head = (raster ? cmd(65, 95) : CStringEx()) + cmd(64, 95, r.two ? 2 : 1, 16, 8);
        EXPECT_TRUE(startsWith(define, head)) << r.source;
        // Raster packs 16 dots into 2 bytes for each of 8 rows, column packs 8 rows into 1 byte
        // for each of 16 columns, so both give 16. One more byte goes with each plane: 17 bytes
        // follow the head for one plane and 34 for two.
        const std::size_t plane = raster ? 2 * 8 : 16 * 1;
        EXPECT_EQ(define.size(), head.size() + (r.two ? 2 : 1) * (1 + plane)) << r.source;
    }
    // Cleared so that the colour and halftone options of the table do not reach the bitmap loaded
    // below.
    options.values.clear();

    // Print data: speed, restore, the sideways feed, the page position in dots.
    set(stid::Bitmap, 0x30 | 0x02);
    set(stid::BaseLine, 20);
    CPtrBaseBmp* b = nullptr;
    LONG ext = 0;
    ASSERT_EQ(creator->CreateBitmapFromFile(b, ext, 0, write("t.bmp", oneBit(64, 48)), kBmpAsIs, 40, 0,
                                            100000, 95, 2),
              OPOS_SUCCESS);
    std::unique_ptr<CPtrBaseBmp> nv(b);
    const CStringEx key = cmd(66, 95);
    // Speed, alignment and offset go out before the key and are undone after it in the same data,
    // so that the next line of text prints at the left, at offset 0 and at speed 0.
    EXPECT_EQ(print(*nv, kBmpLeft),
              cmd(96, 2) + cmd(25, -1) + cmd(26, 40) + key + cmd(25, -1) + cmd(26, 0) + cmd(96, 0));
    // The position to return to equals the bitmap's own offset, 40, so the position commands after
    // the key are left out. The speed still has to be set back.
    EXPECT_EQ(print(*nv, 40), cmd(96, 2) + cmd(25, -1) + cmd(26, 40) + key + cmd(96, 0)) << "no restore";
    nv->SetPrintSpeed(0);
    EXPECT_EQ(print(*nv, 40), cmd(25, -1) + cmd(26, 40) + key) << "speed 0: no speed commands";
    // The feed is the picture height less the baseline, 48 - 20 = 28 dots, and no alignment
    // commands are sent.
    EXPECT_EQ(print(*nv, kBmpLeft, kBmpRotateLeft90), cmd(31, 48 - 20, 0) + key) << "258: feed, then the key";
    set(8013, 4, -1);   // metric: the kept offset stays 40 dots
    // In a page the last parameter of the feed changes from 0 to 1 and the offset is sent as a
    // position, command 46. The map mode changed after loading, and the expected 40 shows that the
    // offset was turned into dots at load time and is not converted again.
    EXPECT_EQ(print(*nv, -1, 1, 1), cmd(31, 48 - 20, 1) + cmd(46, 40) + key);
}

// The NV bookkeeping of this service: an image stored by one object is read back by the next from
// the device's ".nvi" file, built with this service's commands.
TEST_F(ServiceBBitmaps, NvImagesComeBackFromTheFile)
{
    posshared::COposRegistry kit, device;
    ASSERT_EQ(kit.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
    // The directory is the TemporaryDir value joined with the NVInfo value, and the file in it is
    // named after DeviceName. These entries have to be in place before MakeNVInfo is called, which
    // looks them up by the device key.
    ASSERT_TRUE(plat::createDirectories(at("Temp/NV"), 0700));
    ASSERT_EQ(kit.SetString("TemporaryDir", at("Temp").c_str()), 0);
    ASSERT_EQ(kit.SetString("NVInfo", "NV"), 0);
    ASSERT_EQ(device.OpenKey("\\ServiceOPOS\\POSPrinter", "B46", 1), 0);
    ASSERT_EQ(device.SetString("DeviceName", "RC-80T"), 0);
    options.values[13] = 1;
    set(stid::Bitmap, 0x30 | 0x02);
    const std::u16string key = u"POSPrinter\\B46";

    CPtrBaseBmp* b = nullptr;
    LONG ext = 0;
    // The fill 0x5A gives a pattern of black and white, so the image that comes back has content
    // to be compared and is not one plain area.
    ASSERT_EQ(creator->CreateBitmapFromFile(b, ext, 0, write("logo.bmp", oneBit(32, 16, 0x5A)), kBmpAsIs,
                                            kBmpCenter, 0, 100000, 95, 0),
              OPOS_SUCCESS);
    ASSERT_EQ(b->GetPrintMethod(), 0x32);
    // Kept as bytes now, because the checks further down compare against it after b has been
    // handed over to the first NV information object.
    const CStringEx printed = print(*b);
    EXPECT_EQ(printed, cmd(25, -2) + cmd(26, 0) + cmd(66, 95) + cmd(25, -1) + cmd(26, 0));
    std::unique_ptr<CPtrBaseBmp> twin;
    {
        std::unique_ptr<CPtrNVInfo> first(posprinter2::MakeNVInfo(key, &propertyPtr, &rcmdPtr, &options));
        ASSERT_FALSE(first->FilePath().empty());
        CPtrBaseBmp* other = nullptr;
        LONG again = 0;
        // Loaded from the same file with the same alignment but with key 96, so a match found
        // later must rest on the picture and not on the key.
        ASSERT_EQ(creator->CreateBitmapFromFile(other, again, 0, at("logo.bmp"), kBmpAsIs, kBmpCenter, 0,
                                                100000, 96, 0),
                  OPOS_SUCCESS);
        twin.reset(other);
        first->AddImage(0, b);
    }
    ASSERT_TRUE(plat::fileExists(plat::joinPath(at("Temp/NV"), "RC-80T.nvi")));
    // The first object is gone by now, so whatever this one knows can only have come from the
    // file.
    std::unique_ptr<CPtrNVInfo> next(posprinter2::MakeNVInfo(key, &propertyPtr, &rcmdPtr, &options));
    ASSERT_EQ(next->GetImageCount(), 1);
    EXPECT_EQ(print(*next->GetImage(0)), printed);
    // The image from FindSameImage belongs to the caller, hence the unique_ptr, while the one from
    // GetImage stays with the list. The copy must print key 95, the stored one, and not the 96 of
    // the twin that was searched for.
    std::unique_ptr<CPtrBaseBmp> copy(next->FindSameImage(twin.get()));
    ASSERT_NE(copy, nullptr) << "the same file, alignment and planes";
    EXPECT_EQ(print(*copy), printed) << "the copy prints with this service's commands";
}

// ---- downloaded images

TEST_F(ServiceBBitmaps, DownloadedImages)
{
    set(stid::Bitmap, 0x08);
    struct Row {
        Bytes picture;
        LONG flags, capacity, rc;
        const char* source;
    };
    // The plain download rounds both sides up to 8 dots: 100 x 50 becomes 104 x 56, and 5824 / 8 =
    // 728 bytes. Column graphics need 50 rows in 7 bytes for each of 100 columns, 700 bytes. Half
    // of 1398 is 699 and too little, half of 1400 is exactly 700 and enough, so the limit itself
    // is allowed.
    const Row rows[] = {
        /* 0*/ {oneBit(100, 50), 0x08, 800, OPOS_SUCCESS, "104 x 56 = 5824 dots, 728 bytes"},
        /* 1*/ {oneBit(100, 50), 0x08, 700, OPOS_E_EXTENDED, "728 bytes against 700"},
        /* 2*/ {fourBit(100, 50), 0x28 | 0x04, 1398, OPOS_E_EXTENDED, "100 x 7 bytes against half of 1398"},
        /* 3*/ {fourBit(100, 50), 0x28 | 0x04, 1400, OPOS_SUCCESS, "100 x 7 bytes against half of 1400"},
    };
    for (const Row& r : rows) {
        set(stid::Bitmap, r.flags);
        std::unique_ptr<CPtrBaseBmp> made(creator->CreateDownloadBitmap(0));
        auto* d = dynamic_cast<CPtrBaseBmpDownload*>(made.get());
        ASSERT_NE(d, nullptr);
        LONG ext = 0;
        EXPECT_EQ(d->LoadWithCapacity(write("d.bmp", r.picture), 0, kBmpAsIs, r.capacity, ext, 0), r.rc)
            << r.source;
        EXPECT_EQ(ext, r.rc ? OPOS_EPTR_TOOBIG : 0) << r.source;
    }

    // Column download graphics delete key 1 first only for two planes; raster always.
    set(stid::Cap2Color, 0);
    options.values[14] = 3;
    options.values[16] = 0;
    options.values[17] = kRed;
    struct Definition {
        LONG flags;
        Bytes picture;
        bool erase;
        LONG planes;
    };
    // The plane count follows the picture: the striped one has red pixels and yields two column
    // planes, the one-bit picture yields one. The raster form defines a single plane for the same
    // striped picture and still deletes the key first.
    const Definition defs[] = {
        {0x28 | 0x04, fourBit(16, 8), true, 2},
        {0x28 | 0x04, oneBit(16, 8), false, 1},
        {0x28 | 0x02, fourBit(16, 8), true, 1},
    };
    for (const Definition& r : defs) {
        set(stid::Bitmap, r.flags);
        CPtrBaseBmp* b = nullptr;
        LONG ext = 0;
        ASSERT_EQ(
            creator->CreateBitmapFromFile(b, ext, 0, write("g.bmp", r.picture), kBmpAsIs, 0, 100000, 0, 0, 0),
            OPOS_SUCCESS);
        std::unique_ptr<CPtrBaseBmp> owned(b);
        CStringEx define;
        b->GetDefineData(define);
        EXPECT_TRUE(startsWith(define, (r.erase ? cmd(61, 1) : CStringEx()) + cmd(59, 1, r.planes, 16, 8)))
            << r.flags << " planes " << r.planes;
        // One image is defined under key 1 and printed by that key. With 0 as the position to
        // return to, nothing follows the print command.
        EXPECT_EQ(print(*b, 0), cmd(25, -1) + cmd(26, 0) + cmd(60, 1));
    }

    // The height on the 8- or 16-dot grid.
    set(stid::Bitmap, 0x08);
    auto d = std::make_unique<CPtrBmpDownload>(0, &propertyPtr, &rcmdPtr, &options);
    d->SetCommandIds(kIds);
    LONG loaded = 0;
    ASSERT_EQ(d->LoadWithCapacity(write("h.bmp", oneBit(100, 50)), 0, kBmpAsIs, 100000, loaded, 0),
              OPOS_SUCCESS);
    EXPECT_EQ(d->GetPrintHeight(), 56);
    letterQuality(0);
    set(stid::DBmpSpeedDpiY, 101);
    set(stid::DpiY, 202);
    // At speed each picture row covers 202 / 101 = 2 dots, so 25 rows make 50 dots. The grid is 16
    // dots here and 50 goes up to 64; the 8-dot grid used at letter quality would have given 56.
    auto slow = std::make_unique<CPtrBmpDownload>(0, &propertyPtr, &rcmdPtr, &options);
    slow->SetCommandIds(kIds);
    LONG ext = 0;
    ASSERT_EQ(slow->LoadWithCapacity(write("s.bmp", oneBit(100, 25)), 0, kBmpAsIs, 100000, ext, 0),
              OPOS_SUCCESS);
    EXPECT_EQ(slow->GetPrintHeight(), 64) << "50 dots at half the vertical density";
}

// ---- line bitmaps

TEST_F(ServiceBBitmaps, LineBitmaps)
{
    set(stid::Bitmap, 0x01);
    struct Bands {
        LONG dpiY, quality, band;
    };
    // The band height depends on both the vertical head density and the quality: 180 dots per inch
    // gives 24 dots at letter quality and 8 at speed.
    for (const Bands& r : {Bands{180, 1, 24}, {180, 0, 8}, {203, 1, 8}, {360, 1, 48}}) {
        set(stid::DpiY, r.dpiY);
        letterQuality(r.quality);
        auto b = load<CPtrBmpLine>(oneBit(32, 20));
        // Rounded up, so that a started band counts as a whole one: bands of 24 or 48 dots give
        // one row, bands of 8 give (20 + 7) / 8 = 3.
        const LONG bands = (20 + r.band - 1) / r.band;
        ASSERT_EQ(b->Rows().size(), static_cast<std::size_t>(bands)) << r.dpiY << "/" << r.quality;
        const CStringEx& row = b->Rows().back();
        const CStringEx feed = cmd(31, r.band, 1);
        EXPECT_TRUE(startsWith(row, cmd(51, r.quality, 32)));
        // Each of the 32 columns carries one byte for 8 dots of band height: 32 bytes of pixels
        // for a band of 8, 96 for 24 and 192 for 48, between the band command and the feed.
        EXPECT_EQ(row.size(),
                  cmd(51, r.quality, 32).size() + 32 * static_cast<std::size_t>(r.band / 8) + feed.size());
        EXPECT_EQ(row.Right(static_cast<int>(feed.size())), feed)
            << "the last band padded to its full height";
    }

    set(stid::DpiY, 203);
    letterQuality(1);
    auto b = load<CPtrBmpLine>(oneBit(32, 20), kBmpAsIs, kBmpLeft);
    const auto& rows = b->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(print(*b, kBmpLeft, kBmpRotate180), cmd(25, -1) + cmd(26, 0) + rows[2] + rows[1] + rows[0])
        << "259: the last band first, framed (nothing to restore)";
    // The bitmap prints at the left but the caller wants to go on centred, so the alignment is set
    // after the last band. In the case before, both were left and nothing had to follow.
    EXPECT_EQ(print(*b, kBmpCenter, kBmpRotate180),
              cmd(25, -1) + cmd(26, 0) + rows[2] + rows[1] + rows[0] + cmd(25, -2) + cmd(26, 0));
    EXPECT_EQ(print(*b, kBmpLeft, 0), rows[0] + rows[1] + rows[2]) << "another rotation: the bare bands";

    set(stid::Head, 2);
    const CStringEx own = cmd(31, 8, 1), turned = cmd(31, 8, 0);
    // Takes off the feed at the end of a stored band, so that the expected data can be put
    // together from the same pixels with a different feed.
    auto cut = [&](const CStringEx& row) { return row.Left(static_cast<int>(row.size() - own.size())); };
    // Between the bands the feed has 0 instead of 1 as its last parameter. After the last band
    // there is no feed; zero bytes of the same length take its place, so the band keeps its
    // length.
    EXPECT_EQ(print(*b, kBmpLeft, kBmpRotateRight90),
              cut(rows[0]) + turned + cut(rows[1]) + turned + cut(rows[2]) +
                  CStringEx(Bytes(own.size(), 0).data(), static_cast<int>(own.size())));
    const CStringEx at = cmd(46, 30), page = cmd(31, 8, 1);
    // In a page each band is preceded by its own position, 30 dots, because the feed does not
    // carry it over. The last feed is again replaced by zero bytes.
    EXPECT_EQ(print(*b, 30, 1, 1),
              at + cut(rows[0]) + page + at + cut(rows[1]) + page + at + cut(rows[2]) +
                  CStringEx(Bytes(own.size(), 0).data(), static_cast<int>(own.size())));
}

// ---- the printing base

TEST_F(ServiceBBitmaps, LoadChecks)
{
    set(stid::Bitmap, 0x04);
    struct Row {
        Bytes picture;
        LONG width, alignment, flags;
        LONG rc, ext;
        const char* source;
    };
    // The extended code tells which argument was refused: 300003 for the width, 300004 for the
    // alignment. The width may be 1 up to LineWidthMax, 576. In row 5 both values are allowed by
    // themselves, but 570 + 16 = 586 goes past the line.
    const Row rows[] = {
        /* 0*/ {oneBit(16, 8), 1, 0, 3, OPOS_SUCCESS, 0, "width 1 in dots"},
        /* 1*/ {oneBit(16, 8), 0, 0, 3, OPOS_E_ILLEGAL, 300003, "width 0"},
        /* 2*/ {oneBit(16, 8), 577, 0, 3, OPOS_E_ILLEGAL, 300003, "LineWidthMax + 1"},
        /* 3*/ {oneBit(16, 8), kBmpAsIs, -4, 3, OPOS_E_ILLEGAL, 300004, "alignment -4"},
        /* 4*/
        {oneBit(16, 8), kBmpAsIs, kBmpCenter, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "-2 without 0x2"},
        /* 5*/ {oneBit(16, 8), kBmpAsIs, 570, 3, OPOS_E_ILLEGAL, 300004, "offset + width above LineWidthMax"},
        /* 6*/ {twentyFourBit(16, 8), kBmpAsIs, 0, 3, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, "24 bits"},
    };
    for (const Row& r : rows) {
        set(stid::FunctionFlags, r.flags);
        LONG rc = 0, ext = 0;
        auto b = load<CPtrBmpVariable>(r.picture, r.width, r.alignment, &rc, &ext);
        EXPECT_EQ(rc, r.rc) << r.source;
        EXPECT_EQ(ext, r.ext) << r.source;
    }
    set(stid::FunctionFlags, 3);

    // The stretched-size limit: 2015 x 2015 passes, 2016 x 2016 does not; kept at its own size,
    // any size passes the limit.
    for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) set(id, 2);
    set(stid::DpiX, 4);
    set(stid::DpiY, 4);
    set(stid::LineWidthMax, 8000);
    set(stid::BmpVariableX, 8000);
    // With head density 4 and image density 2 a pixel is two dots wide, so 4030 dots ask for 2015
    // pixels and 4032 for 2016. The third picture has 2100 pixels a side, more than the limit, and
    // passes because it is not stretched.
    for (auto [side, width, rc] :
         {std::tuple{100, 4030, OPOS_SUCCESS}, {100, 4032, OPOS_E_EXTENDED}, {2100, kBmpAsIs, OPOS_SUCCESS}}) {
        LONG got = 0, ext = 0;
        load<CPtrBmpVariable>(oneBit(side, side), width, 0, &got, &ext);
        EXPECT_EQ(got, rc) << width;
        EXPECT_EQ(ext, rc ? OPOS_EPTR_TOOBIG : 0) << width;
    }

    // 408 dots: a 203-wide picture at speed (image density 101), 203 at letter quality.
    for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) set(id, 203);
    set(stid::DpiX, 203);
    set(stid::DpiY, 203);
    set(stid::LineWidthMax, 576);
    set(stid::BmpVariableX, 1024);
    letterQuality(0);
    set(stid::DBmpSpeedDpiX, 101);
    set(stid::DBmpSpeedDpiY, 101);
    // At speed the width is 203 * 203 / 101, which is 408.01 and is cut to 408. At letter quality
    // the densities are equal and the width stays 203.
    EXPECT_EQ(load<CPtrBmpVariable>(oneBit(203, 8))->GetPrintWidth(), 408);
    letterQuality(1);
    EXPECT_EQ(load<CPtrBmpVariable>(oneBit(203, 8))->GetPrintWidth(), 203);
    // A station without image densities prints one dot a pixel.
    for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) set(id, 0);
    // The requested width of 100 has no effect here: without densities there is no scale to
    // stretch by. The height still goes up to the next multiple of 8.
    auto plain = load<CPtrBmpVariable>(oneBit(203, 9), 100);
    EXPECT_EQ(plain->GetPrintWidth(), 203);
    EXPECT_EQ(plain->GetPrintHeight(), 16) << "9 rows on the 8-dot grid";
    for (LONG id = stid::BmpQualityDpiX; id <= stid::DBmpSpeedDpiY; ++id) set(id, 203);

    // Memory data: alignment -4 is 300005; a header size other than the data's length is refused
    // by the line method only.
    Bytes shortened = oneBit(16, 8);
    // Offset 2 of a BMP file holds the total file size. It now claims four bytes more than the
    // data has, while the pixels themselves are complete.
    printerkit::testing::put32(shortened, 2, static_cast<std::uint32_t>(shortened.size() + 4));
    const std::string data(shortened.begin(), shortened.end());
    for (auto [flags, rc] : {std::pair{0x01, OPOS_E_ILLEGAL}, {0x04, OPOS_SUCCESS}}) {
        set(stid::Bitmap, flags);
        std::unique_ptr<CPtrBaseBmp> b(creator->CreatePrintBitmap(0));
        LONG ext = 0;
        EXPECT_EQ(b->PrintMemoryBitmap(data, 1, 0, kBmpAsIs, ext, 0), rc) << flags;
        EXPECT_EQ(b->PrintMemoryBitmap(data, 1, -4, kBmpAsIs, ext, 0), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 300005);
    }

    // Halftone 3: a colour picture only stretched, its palette kept.
    set(stid::Bitmap, 0x04);
    options.values[14] = 3;
    auto colour = load<CPtrBmpVariable>(eightBit(16, 8));
    EXPECT_EQ(colour->Converter().GetBitCount(), 8);
    options.values.erase(14);
    // With the option taken out again the same picture is reduced to one bit, so keeping 8 bits
    // depends on the value 3 and not on the picture.
    EXPECT_EQ(load<CPtrBmpVariable>(eightBit(16, 8))->Converter().GetBitCount(), 1);

    // 259 with an offset of 10 dots, width 200 on 576 dots: the margin 366.
    auto turned = load<CPtrBmpVariable>(oneBit(200, 8), kBmpAsIs, 10);
    const CStringEx out = print(*turned, kBmpLeft, kBmpRotate180);
    // Turned by 180 degrees the offset counts from the other edge: 576 - 10 - 200 = 366. After the
    // picture the offset goes back to 0, so following text does not start at 366.
    EXPECT_TRUE(startsWith(out, cmd(25, -1) + cmd(26, 366)));
    EXPECT_EQ(out.Right(static_cast<int>(cmd(25, -1).size() + cmd(26, 0).size())), cmd(25, -1) + cmd(26, 0));

    // A bitmap that was never loaded must be harmless to ask: the row size is 0 and making print
    // data fails with an error code.
    CPtrBmpVariable empty(0, &propertyPtr, &rcmdPtr, &options);
    EXPECT_EQ(empty.GetRowSize(), 0);
    CStringEx nothing;
    EXPECT_EQ(empty.MakePrintData(nothing, kBmpLeft, 1, 0), OPOS_E_ILLEGAL);
}

// ---- band tables of the graphics, raster and variable bitmaps

// A head finer along the paper than across it (180 x 360 dots per inch) at a bitmap density of
// 180 x 180: a 200 x 100 picture asked 400 dots wide keeps its shape, 400 dot rows high, in 200
// pixel rows of two dots each.
TEST_F(ServiceBBitmaps, PrintedHeightStepsByTheVerticalHeadResolution)
{
    letterQuality(1);
    set(stid::DpiX, 180);
    set(stid::DpiY, 360);
    set(stid::DBmpQualityDpiX, 180);
    set(stid::DBmpQualityDpiY, 180);
    LONG rc = -1;
    auto b = load<CPtrBmpRaster>(oneBit(200, 100), 400, kBmpLeft, &rc);
    ASSERT_EQ(rc, OPOS_SUCCESS);
    EXPECT_EQ(b->GetPrintWidth(), 400);
    // Across, 400 dots at 180 per inch are 2.22 inches, so a 2:1 picture has to be 1.11 inches
    // high. At 360 dots per inch that is 400 dots, and at the image density of 180 it is 200 pixel
    // rows, which the converter must hold.
    EXPECT_EQ(b->GetPrintHeight(), 400);
    EXPECT_EQ(b->Converter().GetWidth(), 400);
    EXPECT_EQ(b->Converter().GetHeight(), 200);
}

TEST_F(ServiceBBitmaps, BandTables)
{
    // 100 lines with B 48: raster graphics 48, 48, 4, turned 4, 48, 48; column graphics 48, 48, 4
    // both ways.
    set(stid::RasterBandY, 48);
    set(stid::Bitmap, 0x20 | 0x02);
    auto raster = load<CPtrBmpRasterGraphics>(oneBit(16, 100));
    set(stid::Bitmap, 0x20 | 0x04);
    auto column = load<CPtrBmpColumnGraphics>(oneBit(16, 100));
    struct Table {
        CPtrBmpPrintBuffered* b;
        LONG up[3], down[3];
    };
    // The turned raster bands start with the short one because the pixels themselves are turned,
    // so the remainder 100 - 2 * 48 = 4 comes first. Column graphics keep their order. The flags
    // are set to match the bitmap under test, as the two tables were loaded under different flags.
    for (const Table& t :
         {Table{raster.get(), {48, 48, 4}, {4, 48, 48}}, {column.get(), {48, 48, 4}, {48, 48, 4}}}) {
        set(stid::Bitmap, t.b == raster.get() ? 0x22 : 0x24);
        ASSERT_EQ(t.b->Rows().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(startsWith(t.b->Rows()[i], cmd(57, 1, 16, t.up[i]))) << i;
            EXPECT_TRUE(startsWith(t.b->RotatedRows()[i], cmd(57, 1, 16, t.down[i]))) << i;
        }
    }

    // 300 lines of raster bit images with 0x40013 = 128: 128, 128, 44; turned 44, 128, 128.
    set(stid::Bitmap, 0x02);
    set(stid::BmpRasterY, 128);
    auto bits = load<CPtrBmpRaster>(oneBit(16, 300));
    const LONG up[] = {128, 128, 44}, down[] = {44, 128, 128};
    ASSERT_EQ(bits->Rows().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(startsWith(bits->Rows()[i], cmd(54, 1, 16, up[i])));
        EXPECT_TRUE(startsWith(bits->RotatedRows()[i], cmd(54, 1, 16, down[i])));
    }

    // 258 at speed: the band 257 dots (128 x 203 / 101), the last the height modulo 257.
    letterQuality(0);
    set(stid::DBmpSpeedDpiY, 101);
    set(stid::DBmpSpeedDpiX, 101);
    set(stid::BaseLine, 21);
    auto slow = load<CPtrBmpRaster>(oneBit(16, 300));
    const auto& rows = slow->Rows();
    ASSERT_EQ(rows.size(), 3u);
    // 300 rows at speed come to about 300 * 203 / 101 = 602.97 dots, so the height is read back
    // here instead of being written as a number.
    const LONG h = slow->GetPrintHeight();
    // Each band is preceded by its own feed, and the first is shortened by the baseline, 257 - 21
    // = 236. The feeds add up to the printed height less the baseline.
    EXPECT_EQ(print(*slow, kBmpLeft, kBmpRotateLeft90),
              cmd(31, 257 - 21, 0) + rows[0] + cmd(31, 257, 0) + rows[1] + cmd(31, h % 257, 0) + rows[2]);

    // 257 with three rows, band 96 (48 doubled at speed), baseline 21, total 200: 75, 96, 8.
    set(stid::Bitmap, 0x20 | 0x04);
    set(stid::RasterBandY, 48);
    set(stid::DBmpSpeedDpiY, 101);
    set(stid::DpiY, 202);
    auto tall = load<CPtrBmpColumnGraphics>(oneBit(16, 100), kBmpAsIs, kBmpLeft);
    ASSERT_EQ(tall->Rows().size(), 3u);
    ASSERT_EQ(tall->GetPrintHeight(), 200);
    const auto& v = tall->Rows();
    // A band of 48 rows covers 96 dots at 202 / 101 = 2 dots a row. The first feed is 96 - 21 =
    // 75, and the last covers the remaining 200 - 2 * 96 = 8; together they make 179, which is 200
    // - 21.
    EXPECT_EQ(print(*tall, kBmpLeft, kBmpRotateRight90),
              cmd(31, 75, 0) + v[0] + cmd(31, 96, 0) + v[1] + cmd(31, 8, 0) + v[2]);

    // The variable height: 20 dots on the 16-dot grid at speed, on the 8-dot grid at quality.
    set(stid::Bitmap, 0x04);
    // Ten rows of two dots make 20, and the next multiple of 16 is 32. With 20 rows at letter
    // quality the height is also 20, but the next multiple of 8 is 24.
    auto twenty = load<CPtrBmpVariable>(oneBit(16, 10));
    EXPECT_EQ(twenty->GetPrintHeight(), 32);
    letterQuality(1);
    set(stid::DpiY, 203);
    set(stid::DBmpQualityDpiY, 203);
    EXPECT_EQ(load<CPtrBmpVariable>(oneBit(16, 20))->GetPrintHeight(), 24);

    // Page starts: centred on 512 dots with width 200 at 156; -1 at the page's position or the
    // given one.
    set(stid::BaseLine, 0);
    set(stid::PageModeHorizontalPosition, 77);
    auto centred = load<CPtrBmpVariable>(oneBit(200, 8), kBmpAsIs, kBmpCenter);
    // One row of 8 dots: its feed, the position, the row.
    const CStringEx feed = cmd(31, 8, 1);
    // The centre is (512 - 200) / 2 = 156, from the width of the print area and not from the line
    // width of 576. The feed goes before the position here, unlike the line bitmaps, which send
    // the position first.
    EXPECT_EQ(print(*centred, -1, 1, 1), feed + cmd(46, 156) + centred->Rows()[0]);
    auto left = load<CPtrBmpVariable>(oneBit(200, 8), kBmpAsIs, kBmpLeft);
    EXPECT_EQ(print(*left, -1, 1, 1), feed + cmd(46, 77) + left->Rows()[0]);
    EXPECT_EQ(print(*left, 40, 1, 1), feed + cmd(46, 40) + left->Rows()[0]);
    // The not-page raster method refuses the page and the quarter turns, prints 259 turned.
    set(stid::Bitmap, 0x80 | 0x02);
    auto notPage = load<CPtrBmpRasterNotPage>(oneBit(16, 300));
    CStringEx refused;
    EXPECT_EQ(notPage->MakePrintData(refused, kBmpLeft, 1, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(notPage->MakePrintData(refused, kBmpLeft, kBmpRotateRight90, 0), OPOS_E_ILLEGAL);
    // A refused call leaves the output empty, so a caller that appends it sends no half-made
    // commands to the printer.
    EXPECT_TRUE(refused.empty());
    const CStringEx half = print(*notPage, kBmpLeft, kBmpRotate180);
    const CStringEx& first = notPage->RotatedRows()[0];
    // The turned band is searched for anywhere in the data, because alignment commands frame the
    // bands and their length is not what is being tested.
    EXPECT_NE(std::search(half.begin(), half.end(), first.begin(), first.end()), half.end());
}

// ---- the multi-tone bitmap

TEST_F(ServiceBBitmaps, GradationBitmap)
{
    auto* tone = new RecordingGradation;
    // The converter is handed to the creator, and the test keeps the plain pointer to read the
    // recorded size later. The creator must therefore stay alive until those checks are done.
    creator->SetGradation(tone);
    set(pid::MultiTone, 1);
    set(stid::Bitmap, 0x02);
    CPtrBaseBmp* b = nullptr;
    LONG ext = 0;
    EXPECT_EQ(
        creator->CreateGradationBitmapFromFile(b, ext, 0, write("8.bmp", eightBit(16, 8)), kBmpAsIs, 0, 1, 0),
        OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT) << "8 bits: not a photograph";
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(
        creator->CreateBitmapFromFile(b, ext, 0, write("8.bmp", eightBit(16, 8)), kBmpAsIs, 0, 0, 0, 0, 0),
        OPOS_SUCCESS)
        << "the same file in another class";
    delete b;
    b = nullptr;

    // Sized at letter quality while the station prints fast; turned before the conversion.
    letterQuality(0);
    set(stid::DBmpSpeedDpiX, 101);
    set(stid::DBmpSpeedDpiY, 101);
    ASSERT_EQ(creator->CreateGradationBitmapFromFile(b, ext, 0, write("24.bmp", twentyFourBit(40, 20)),
                                                     kBmpAsIs, kBmpLeft, kBmpRotateRight90, 0),
              OPOS_SUCCESS);
    std::unique_ptr<CPtrBaseBmp> owned(b);
    EXPECT_EQ(values.GetPropertyNumber(stid::LetterQuality, 0, 1), 0) << "letter quality as it was";
    // The speed densities would have doubled the width to about 80 dots, so 40 shows that the
    // letter-quality densities were used. Width and height describe the picture before it is
    // turned.
    EXPECT_EQ(b->GetPrintWidth(), 40);
    EXPECT_EQ(b->GetPrintHeight(), 20);
    EXPECT_EQ(tone->width, 20) << "the converter saw the turned picture";
    EXPECT_EQ(tone->height, 40);
    EXPECT_EQ(b->GetPrintMethod(), 0x22);
    // Page mode makes no difference to this bitmap: the data is the same, alignment and offset
    // followed by the converter's output.
    EXPECT_EQ(print(*b, kBmpLeft, 1, 1), print(*b, kBmpLeft, 1, 0));
    EXPECT_EQ(print(*b, kBmpLeft, 1, 0), cmd(25, -1) + cmd(26, 0) + CStringEx("TONE", 4));
}

// ---- DirectIO 112: an NV graphic by its key characters

TEST_F(ServiceBBitmaps, NVGraphicByKey)
{
    // The two key characters travel in one number, the first in the upper 16 bits and the second
    // in the lower, which gives 0x410042 for A and B.
    constexpr LONG kAB = ('A' << 16) | 'B';
    LONG ext = 0;
    set(stid::Bitmap, 0x30 | 0x02);
    EXPECT_EQ(posprinter2::CheckNVGraphicKey(values, kAB, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "no NV graphics by key";
    set(stid::Bitmap, 0x400 | 0x30 | 0x02);
    struct Key {
        LONG code, rc;
    };
    // Both ends of the allowed range, 32 and 126, pass. The values just outside it, 31 and 127,
    // are tried in different places, so each of the two characters has to be checked.
    for (const Key& k : {Key{kAB, OPOS_SUCCESS},
                         {(' ' << 16) | '~', OPOS_SUCCESS},
                         {('A' << 16) | 31, OPOS_E_ILLEGAL},
                         {(127 << 16) | 'B', OPOS_E_ILLEGAL}}) {
        EXPECT_EQ(posprinter2::CheckNVGraphicKey(values, k.code, ext), k.rc) << k.code;
        EXPECT_EQ(ext, k.rc ? 300002 : 0) << k.code;
    }

    const CStringEx graphic = cmd(63, kAB, 1);
    // Without this check an empty command would make every expected row hold nothing but
    // alignment, and the comparison could pass with no graphic sent.
    ASSERT_FALSE(graphic.empty());
    struct Row {
        const char* text;
        CStringEx bytes;
        const char* source;
    };
    // What is undone depends on what was set: an alignment other than left is followed by left,
    // and an offset by offset 0. Left itself needs nothing after it.
    const Row rows[] = {
        /* 0*/ {"-2", cmd(25, -2) + cmd(26, 0) + graphic + cmd(25, -1), "centred, then left again"},
        /* 1*/ {"-3", cmd(25, -3) + cmd(26, 0) + graphic + cmd(25, -1), "right, then left again"},
        /* 2*/ {"-1", cmd(25, -1) + cmd(26, 0) + graphic, "left: nothing after"},
        /* 3*/ {"0", cmd(25, -1) + cmd(26, 0) + graphic, "0 as left"},
        /* 4*/ {"40", cmd(25, -1) + cmd(26, 40) + graphic + cmd(26, 0), "an offset, then none"},
    };
    for (const Row& r : rows) {
        CStringEx out;
        EXPECT_EQ(posprinter2::MakeNVGraphicByKeyCommands(values, *rcmd, kAB, r.text, out, ext),
                  OPOS_SUCCESS);
        EXPECT_EQ(out, cmd(50) + r.bytes) << r.source;
    }
    set(11, 1, -1);
    CStringEx out;
    // With BinaryConversion 1 the position text is read as pairs of characters, each pair making
    // one byte, so a single character cannot be converted and the argument is refused.
    EXPECT_EQ(posprinter2::MakeNVGraphicByKeyCommands(values, *rcmd, kAB, "4", out, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300003) << "half a nibble pair";
}

// ---- the module

TEST(ServiceBModule, ExportsTheConverter)
{
    // RTLD_NOW resolves every function at load time, so a missing one fails here and not at its
    // first call. RTLD_LOCAL keeps the module's symbols out of the global scope.
    void* module = dlopen((std::string(POS_BIN_DIR) + "/PrinterServiceB.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // dlsym looks names up exactly as the linker wrote them, so the constructor, destructor and
    // member function appear in mangled form. Renaming the class or its namespace, or changing
    // these signatures, changes the names and breaks programs that look them up.
    for (const char* symbol : {"_ZN10printerkit15CPtrTransBitmapC1Ev", "_ZN10printerkit15CPtrTransBitmapD1Ev",
                               "_ZN10printerkit15CPtrTransBitmap8GetWidthEv"})
        EXPECT_NE(dlsym(module, symbol), nullptr) << symbol;
    dlclose(module);
}

}   // namespace
