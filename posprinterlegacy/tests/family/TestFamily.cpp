// The test build's family: while the module is loaded, device names with "QV-C943" get the common
// printer control with a property class that fits devsim's RC-80T, so that an application opens,
// claims, prints and cuts through the whole service.
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/service/CReDovCtl.h"
#include "posshared/COposRegistry.h"
#include "posshared/share/CShareInfoFactory.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>
#include <utility>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using posprinterlegacy::CPtrCommonProperty;

// The RC-80T's receipt: 203 dpi, 576 dots a line, fonts of 12 x 24 and 9 x 17 dots (48 and 64
// characters a line), GS V cuts, bold and double sizes, ESC a; the service aligns the lines itself
// (alignment method 3).
class TestReceiptStation final : public posprinterlegacy::CPtrStCommonProperty {
public:
    TestReceiptStation() : posprinterlegacy::CPtrStCommonProperty(0) {}

protected:
    void ModelHook() override
    {
        LONG ext = 0;
        ClearFonts();
        AddFont(12, 24, 0);
        AddFont(9, 17, 1);
        SetPropertyNumber(printerkit::stid::CapPresent, 1, &ext, 1, 1);
        SetPropertyNumber(stid::DpiX, 203, &ext, 1, 1);
        SetPropertyNumber(stid::DpiY, 203, &ext, 1, 1);
        SetPropertyNumber(stid::BasePitchX, 203, &ext, 1, 1);   // the motion units: one a dot across,
        SetPropertyNumber(stid::BasePitchY, 406, &ext, 1, 1);   // two a dot along the paper
        AssignNumber(stid::LineWidthMax, 576);
        AssignNumber(8020, 576);                        // RecLineWidth
        AssignNumber(8010, 30);                         // the line spacing (RecLineSpacing)
        SetPropertyNumber(stid::Cutter, 0x2, &ext, 1, 1);
        SetPropertyNumber(8526, 1, &ext, 1, 1);             // CapRecPapercut
        SetPropertyNumber(8506, 1, &ext, 1, 1);             // CapRecBold
        SetPropertyNumber(8507, 1, &ext, 1, 1);             // CapRecDhigh
        SetPropertyNumber(8508, 1, &ext, 1, 1);             // CapRecDwide
        SetPropertyNumber(8522, 1, &ext, 1, 1);             // CapRecEmptySensor
        SetPropertyNumber(8525, 1, &ext, 1, 1);             // CapRecNearEndSensor
        AssignNumber(stid::FunctionFlags, 0x3);   // the justification (ESC a) and left margin (GS L) commands
        AssignNumber(stid::Head, 3);   // the service places centred and right-aligned lines
        SetPropertyString(1008003, u"48,64", &ext, 1, 1);   // RecLineCharsList
        // Bitmaps by raster images (GS v 0), 576 dots wide, 128-row bands: one dot a pixel with
        // letter quality, two (the double-size raster) without.
        SetPropertyNumber(8517, 1, &ext, 1, 1);             // CapRecBitmap
        AssignNumber(stid::Bitmap, 0x02);
        AssignNumber(stid::BmpRasterX, 576);
        AssignNumber(stid::BmpRasterY, 128);
        for (LONG id : {stid::DBmpQualityDpiX, stid::DBmpQualityDpiY}) AssignNumber(id, 203);
        for (LONG id : {stid::DBmpSpeedDpiX, stid::DBmpSpeedDpiY}) AssignNumber(id, 101);
        // The line method one dot a pixel (ESC * prints a dot a column); the column bands 64 rows.
        for (LONG id : {stid::BmpQualityDpiX, stid::BmpQualityDpiY, stid::BmpSpeedDpiX, stid::BmpSpeedDpiY})
            AssignNumber(id, 203);
        AssignNumber(stid::BmpVariableX, 576);
        AssignNumber(stid::BmpVariableY, 64);
        AssignNumber(stid::RasterBandY, 64);
        // Page mode (ESC L) on a page of 576 x 800 dots, the whole page the print area, left to
        // right, text and bitmaps on it; the baseline 21 dots below a line's top (a cell's row 20
        // stands on it). Sideways lines up to 800 dots, turned right, left and upside down for
        // text, barcodes and bitmaps.
        AssignNumber(8560, 1);                              // CapRecPageMode
        AssignNumber(8046, 0x0F);                           // PageModeDescriptor
        AssignNumber(8048, 1);                              // PageModePrintDirection
        AssignNumber(stid::PageAreaX, 576);
        AssignNumber(stid::PageAreaY, 800);
        for (auto [id, v] : {std::pair<LONG, LONG>{0x8000A, 0}, {0x8000B, 0}, {0x8000C, 576}, {0x8000D, 800}})
            AssignNumber(id, v);
        AssignNumber(stid::BaseLine, 21);
        AssignNumber(stid::PageMax, 800);
        for (LONG id : {8524, 8528, 8529}) AssignNumber(id, 1);   // CapRecLeft90, CapRecRight90, CapRecRotate180
        SetPropertyString(1008007, u"0,R90,L90,180", &ext, 1, 1);   // RecBarCodeRotationList
        SetPropertyString(1008009, u"0,R90,L90,180", &ext, 1, 1);   // RecBitmapRotationList
        // Barcodes by the counted symbol command (0x02, with Code 93 and Code 128), PDF417 (0x10),
        // MaxiCode (0x20) and QR Code (0x40).
        SetPropertyNumber(8516, 1, &ext, 1, 1);             // CapRecBarCode
        AssignNumber(stid::Barcode, 0x73);
        // NV graphics up to 576 x 1024 dots, defined in one raster band (with the device key's
        // "TestStationBitmap" 0x32).
        AssignNumber(stid::GraphicsNVX, 576);
        AssignNumber(stid::GraphicsNVY, 1024);
    }
};

// Receipt only; no device ID type, automatic status back, the process-ID response after each
// output.
class TestReceiptProperty final : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;

    LONG InitProperties(const std::u16string& deviceName) override
    {
        const LONG made = CPtrCommonProperty::InitProperties(deviceName);
        SetPropertyNumber(pid::InfoKind, 0, -1, 1);
        SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
        SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
        SetPropertyNumber(8549, 1, -1, 1);   // CapTransaction
        SetPropertyNumber(8504, 1, -1, 1);   // CapCoverSensor
        SetPropertyNumber(pid::NvGraphics, 262144, -1, 1);   // NV graphics memory (256 KiB)
        SetPropertyNumber(504, 1, -1, 1);   // CapCompareFirmwareVersion, with FirmwareLib beside the module
        SetPropertyNumber(505, 1, -1, 1);   // CapUpdateFirmware
        // A test picks the receipt's printing method by the device key's "TestStationBitmap"
        // (the station's `Bitmap` value; the raster method without it), and the size of its fixed
        // download area by "TestDownloadBytes" (none without it).
        posshared::COposRegistry device;
        DWORD bits = 0;
        if (device.OpenKey("\\ServiceOPOS", std::string(deviceName.begin(), deviceName.end()).c_str(), 0) ==
            posshared::kRegOk) {
            if (device.QueryDword("TestStationBitmap", &bits) == posshared::kRegOk)
                SetPropertyNumber(stid::Bitmap, static_cast<LONG>(bits), 0, 1);
            // The download area takes bit images up to 576 x 256 dots.
            if (device.QueryDword("TestDownloadBytes", &bits) == posshared::kRegOk)
                for (const auto& [id, value] : {std::pair<LONG, LONG>{0x40024, static_cast<LONG>(bits)},
                                                {0x4000F, 576}, {0x40010, 256}, {0x40011, 576 * 256}})
                    SetPropertyNumber(id, value, 0, 1);
        }
        return made;
    }

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        if (index != 0) return CPtrCommonProperty::MakeStation(index);
        return std::make_unique<TestReceiptStation>();
    }
};

class TestReceiptCtl final : public posprinterlegacy::CPtrCommonCtl {
public:
    using posprinterlegacy::CPtrCommonCtl::CPtrCommonCtl;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override
    {
        return new TestReceiptProperty(base);
    }
};

posprinterlegacy::CPtrCommonCtl* makeTestControl(CSoBase* service, CCommonProperty* property,
                                                 COposEvent* events, const std::string& deviceName, LONG model)
{
    return new TestReceiptCtl(service, property, events, deviceName, model);
}

const bool g_registered = posprinterlegacy::CReDovCtl::OverrideFamilyCreator("CreateC943Ctl", &makeTestControl);

}   // namespace

// The journal side of this module's journal shares, for an application that is its printer's
// electronic journal too (the process tests' journal-copy driver looks them up in the module its
// control object loaded): the flags and the store queue of a share name, each one counted use
// that TestJournalSideRelease gives back. The shares are this module's own, so no other module
// reaches them otherwise.
extern "C" __attribute__((visibility("default"))) posshared::IEJPtrShareAccessEJ* TestJournalShareEJ(const char* name)
{
    return name ? posshared::CShareInfoFactory().CreateEJPtrShareInfoEJ(name) : nullptr;
}

extern "C" __attribute__((visibility("default"))) posshared::IEJPtrStoreAccessEJ* TestJournalStoreEJ(const char* name)
{
    return name ? posshared::CShareInfoFactory().CreateEJPtrStoreQueueEJ(name) : nullptr;
}

extern "C" __attribute__((visibility("default"))) void TestJournalSideRelease(const char* name)
{
    if (!name) return;
    posshared::CShareInfoFactory shares;
    shares.ReleaseEJPtrShareInfoPtr(name);
    shares.ReleaseEJPtrStoreQueuePtr(name);
}
