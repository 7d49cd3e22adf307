// The N576 impact family's command builders.
//
// `CPtrN576Rcmd` is the N613 builder (models/impact/n613/) with the N576 differences: line bitmaps
// always go out with ESC * 0x21 (52, Bitmap flag 0x1), a registered image is printed between the
// two print-control modes (57, Bitmap flag 0x200), the print-control mode GS ( K 2 0 0x30 n is
// its own id (10001), the paper width goes by the common write (81), and memory switch 8 has no
// builders (119 and 120 are the common table's). `CPtrN576AnkRcmd` writes the model byte 0x01 in
// the setting mode's enter and leave codes, whatever model id the store holds.
//
// `CPtrN576BBarcode` prints Code 39 only on a station with Barcode flag 0x1 and Code 128 (also
// parsed) only with flag 0x2; every other symbology is 106 with 10006 on the printer's own
// barcode command. `CPtrN576BitmapCreator` chooses the bitmap class by the station's flags as the
// common creator and prints line bitmaps with `CPtrN576BmpLine`. `CPtrN576MltInfo` is the N613
// information part (loaded font, firmware version). `CPtrN576IO` is the common port part with the
// family's setting part (`CPtrN576Setting`: every full set ends with the print-control mode).
//
// `CPtrN576Text` is the N613 text part whose barcode escapes print Code 39 and Code 128 with
// `CPtrN576BBarcode`, QR Code with the family's QR builder and, at RecLetterQuality 0, in letter
// quality: the print-quality command on before the barcode and off after it, also when the barcode
// cannot be built. `CPtrN576AnkText` is the same with the single-byte models' QR builder.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

class CPtrN576Rcmd : public CPtrN613Rcmd {
public:
    using CPtrN613Rcmd::CPtrN613Rcmd;
    ~CPtrN576Rcmd() override;

    // Stations 0 to 2 only; 10001 is the family's, 119 and 120 the common table's, every other id
    // as the N613 builder.
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    using CPtrN613Rcmd::GetCommand;

    // 81: the common builder's paper-width write.
    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    // 52: ESC * 0x21 nL nH for 1 to 65535 dots on a station with Bitmap flag 0x1.
    void MakeBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG p3) override;
    // 57: GS ( K 2 0 0x30 0x32, FS p n 0, GS ( K 2 0 0x30 0x30 for image 1 to 255 on a station
    // with Bitmap flag 0x200.
    void MakePrintNvBitImage(CStringEx& out, LONG s, LONG number, LONG p2, LONG p3) override;
    // 10001: GS ( K 2 0 0x30 n, n '1' to '3' for 1 to 3 and '0' for any other value.
    virtual void MakePrintControlMode(CStringEx& out, LONG s, LONG mode);

    static constexpr LONG kPrintControlMode = 10001;
};

class CPtrN576AnkRcmd : public CPtrN576Rcmd {
public:
    using CPtrN576Rcmd::CPtrN576Rcmd;
    ~CPtrN576AnkRcmd() override;

protected:
    BYTE SettingModelByte() const override;
};

class CPtrN576BBarcode : public CPtrBarcode {
public:
    using CPtrBarcode::CPtrBarcode;
    ~CPtrN576BBarcode() override;

    LONG PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext) override;
};

class CPtrN576BitmapCreator : public CPtrBitmapCreator {
public:
    using CPtrBitmapCreator::CPtrBitmapCreator;
    ~CPtrN576BitmapCreator() override;

    CPtrBaseBmp* CreatePrintBitmap(LONG station) override;
};

class CPtrN576MltInfo : public CPtrN613MltInfo {
public:
    using CPtrN613MltInfo::CPtrN613MltInfo;
    ~CPtrN576MltInfo() override;
};

class CPtrN576Text : public CPtrN613Text {
public:
    using CPtrN613Text::CPtrN613Text;
    ~CPtrN576Text() override;

    LONG PrintEscapeBarcode(CStringEx& out, PTR_DATA_INFO& info, ByteSpan attached) override;
    // Code 39 and Code 128 with CPtrN576BBarcode, QR Code (205, 504, 505) with CreateQrBuilder's,
    // every other symbology as the N613 text part.
    std::unique_ptr<CPtrEscapeBarcode> CreateBarcode(LONG station, LONG symbology) override;

protected:
    // CPtrN576BBarcodeQR (module 3 dots).
    virtual std::unique_ptr<CPtrBaseBarcode> CreateQrBuilder();
};

// The single-byte (Ank) models' text part: their QR escapes with CPtrN576BAnkBarcodeQR (module 2
// dots, error-correction level byte 0x31).
class CPtrN576AnkText : public CPtrN576Text {
public:
    using CPtrN576Text::CPtrN576Text;
    ~CPtrN576AnkText() override;

protected:
    std::unique_ptr<CPtrBaseBarcode> CreateQrBuilder() override;
};

class CPtrN576IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrN576IO() override;

    CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinter
