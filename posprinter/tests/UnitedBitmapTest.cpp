// The joined bitmap of the barcode-image mode on a 203-dpi receipt of 576 dots: the picture file
// and the kept symbol image side by side, written new as "Unite.bmp" in the kit's folder and read
// back through platform/gdi; the folder and file rules; the composition's refusals passed on.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posshared/COposRegistry.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <span>
#include <string>

namespace posprinter::testing {
namespace {

using namespace plat::opos;
using namespace printerkit::testing;

// A 1-bit picture (index 0 black, 1 white) whose black pixels `black` gives, y from the top.
Bytes mono(int w, int h, const std::function<bool(int, int)>& black)
{
    const size_t stride = (static_cast<size_t>(w) + 31) / 32 * 4;
    Bytes pixels(stride * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!black(x, y)) pixels[stride * (h - 1 - y) + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return printerkit::testing::bmp(w, h, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// A control whose property store and kept symbol image the test sets.
class UniteControl : public CPtrCommonCtl {
public:
    UniteControl() : CPtrCommonCtl(nullptr, nullptr, nullptr) {}
    ~UniteControl() override { m_property = nullptr; }
    using CPtrCommonCtl::m_keptSymbol;
    using CPtrCommonCtl::m_property;
};

class UnitedBitmap : public plat::testing::MachineRootTest {
public:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        prepare();
    }
    // The receipt, the kit's folder and the two images as every case starts from; no joined file.
    void prepare()
    {
        set(stid::LetterQuality, 0);
        set(PIDXPtr_MapMode, 1, -1);   // dots
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY, stid::DBmpSpeedDpiX,
                        stid::DBmpSpeedDpiY, stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::DBmpQualityDpiX,
                        stid::DBmpQualityDpiY})
            set(id, 203);
        set(stid::LineWidthMax, 576);
        set(stid::FunctionFlags, 0x03);
        control.m_property = &store;
        folder = at("Temp");
        ASSERT_TRUE(plat::createDirectories(folder, 0700));
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        ::unlink(united().c_str());
        kit("TemporaryDir", folder);
        // A 40 x 100 picture with a black first column, and a 64 x 64 black symbol at dot 300.
        picture = file("picture.bmp", mono(40, 100, [](int x, int) { return x == 0; }));
        const Bytes symbol = mono(64, 64, [](int, int) { return true; });
        control.m_keptSymbol = {CStringEx(symbol.data(), static_cast<int>(symbol.size())), 0, 300};
    }
    void set(LONG id, LONG value, LONG station = 0) { store.SetPropertyNumber(id, value, station, 1); }
    void kit(const char* name, const std::string& value)
    {
        posshared::COposRegistry key;
        ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 1), 0);
        ASSERT_EQ(key.SetString(name, value.c_str()), 0);
    }
    std::string file(const std::string& name, const Bytes& image)
    {
        const std::string path = at(name);
        EXPECT_TRUE(plat::writeFileAtomic(path, std::string(image.begin(), image.end())));
        return path;
    }
    std::string united() const { return plat::joinPath(folder, "Unite.bmp"); }

    PropertyDouble store;
    UniteControl control;
    std::string folder, picture;
};

// Written and read back: the canvas from dot 0 to the symbol's end, the picture's column and the
// symbol black, the white between them; a second write replaces the first file.
TEST_F(UnitedBitmap, ThePictureAndTheSymbolSideBySideReadBackFromTheFile)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "write " << run);
        LONG ext = -1;
        ASSERT_EQ(control.WriteUnitedBitmap(picture, &ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        const std::string bytes = plat::readFile(united()).value_or("");
        const auto dib = plat::gdi::parseBmp(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(dib) << "a BMP image";
        EXPECT_EQ(dib->width, 364);
        EXPECT_EQ(dib->height, 100);
        const auto black = [&](int x, int y) { return (dib->pixel(x, y) & 0xFFFFFF) == 0; };
        EXPECT_TRUE(black(0, 50)) << "the picture's column";
        EXPECT_FALSE(black(1, 50));
        EXPECT_FALSE(black(200, 10)) << "white between";
        EXPECT_TRUE(black(300, 10) && black(363, 63)) << "the symbol at its place";
        EXPECT_FALSE(black(330, 80)) << "below the symbol";
        struct stat st {};
        ASSERT_EQ(::lstat(united().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Without a joined bitmap to write, in a folder others may write into, or over a link, nothing is
// written through; the composition's refusals come back with its codes (300001..300004 one higher).
TEST_F(UnitedBitmap, RefusalsLeaveNoFileAndWriteNothingThrough)
{
    const std::string elsewhere = file("elsewhere.bmp", Bytes{'x'});
    struct Row {
        int line;
        const char* what;   // where the expectation comes from
        std::function<void(UnitedBitmap&)> change;
        std::string picture;
        LONG rc, ext;
    };
    const Row rows[] = {
        {__LINE__, "no kept symbol image: nothing to join", [](UnitedBitmap& t) { t.control.m_keptSymbol = {}; },
         {}, OPOS_E_FAILURE, 0},
        {__LINE__, "the picture missing: the loader's result", nullptr, at("missing.bmp"), OPOS_E_NOEXIST, 0},
        {__LINE__, "a resolution pair holding 0: the width check's 300003, passed on as 300004",
         [](UnitedBitmap& t) { t.set(stid::DBmpSpeedDpiX, 0); }, {}, OPOS_E_ILLEGAL, 300004},
        {__LINE__, "a folder everyone may write into",
         [](UnitedBitmap& t) { ASSERT_EQ(::chmod(t.folder.c_str(), 0777), 0); }, {}, OPOS_E_FAILURE, 0},
        {__LINE__, "no TemporaryDir nor OposDir", [](UnitedBitmap& t) { t.kit("TemporaryDir", ""); }, {},
         OPOS_E_FAILURE, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << r.line << ": " << r.what);
        if (r.change) r.change(*this);
        LONG ext = -1;
        EXPECT_EQ(control.WriteUnitedBitmap(r.picture.empty() ? picture : r.picture, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_FALSE(plat::fileExists(united()));
        prepare();
    }

    // A link of the name is taken away, not written through.
    ASSERT_EQ(::symlink(elsewhere.c_str(), united().c_str()), 0);
    LONG ext = -1;
    EXPECT_EQ(control.WriteUnitedBitmap(picture, &ext), OPOS_SUCCESS);
    EXPECT_EQ(plat::readFile(elsewhere).value_or(""), "x");
    struct stat st {};
    ASSERT_EQ(::lstat(united().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // OposDir when the kit names no TemporaryDir.
    prepare();
    kit("TemporaryDir", "");
    const std::string opos = at("Opos");
    ASSERT_TRUE(plat::createDirectories(opos, 0700));
    kit("OposDir", opos);
    EXPECT_EQ(control.WriteUnitedBitmap(picture, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(plat::fileExists(plat::joinPath(opos, "Unite.bmp")));
}

}   // namespace
}   // namespace posprinter::testing
