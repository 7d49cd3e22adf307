// The property store and command builder of the label family V362. The store is the mobile
// families' multi-font store (ServiceObjectVersion at least 1014002, ServiceObjectDescription from
// "SODescription", OptionDefaultCharacterSet 1039 on the receipt as the code page of its double-
// byte cells) with the label printer's model id 164, automatic status by GS a and FS ( e (0x10002
// 257), its character-set list, the firmware capabilities and the receipt CPtrV362StReceiptProperty.
// The builder answers 120 (font priority), 121 (character encoding) and 10001 (the paper-layout
// request) itself and changes 36 (fonts), 67 (GS I 0x70 with bit 0 of the receipt's 0x4002A), 68
// (GS I 0x71 with 0x10007) and 84 (DLE EOT 8 3 for n 8); only the receipt builds anything.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/output/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter2 {

namespace v362 {
constexpr LONG ModelId = 164;
constexpr LONG AutoStatusKinds = 257;   // 0x10002: bit 0x1 GS a, bit 0x100 FS ( e
}   // namespace v362

class CPtrV362Property : public CPtrMobileProperty {
public:
    explicit CPtrV362Property(printerkit::CSoProperty* base);
    ~CPtrV362Property() override;

    // The multi-font store's defaults with the label printer's; 0 when the receipt cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeReceipt() const override;
};

class CPtrV362Rcmd : public CPtrCommonRcmd {
public:
    explicit CPtrV362Rcmd(printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrV362Rcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 36: ESC M 0/1 (0x61/0x62 with 0x203EA 1) and FS ( A, kind 1 for font 1 under 932 or 949.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 67: GS I 0x70 while bit 0 of the receipt's 0x4002A is set.
    void MakeMemorySwitch8Request(CStringEx& out, LONG p1) override;
    // 68: GS I 0x71 while 0x10007 is non-zero.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 84: DLE EOT 8 3 for n 8 (no condition), else the service's request.
    void MakeRealtimeStatusRequest(CStringEx& out, LONG n, LONG p2) override;

    // 10001: FS ( L 2 0 0x22 m, m 0x40 for kind 0, else 0x50.
    virtual void MakePaperLayoutRequest(CStringEx& out, LONG kind);
    // 120: FS ( C 3 0 0x3C 0 a, FS ( C 3 0 0x3C 1 b.
    virtual void MakeFontPriority(CStringEx& out, LONG first, LONG second);
    // 121: FS ( C 2 0 0x30 m, m 2 for kind 1, else 1.
    virtual void MakeCharacterEncoding(CStringEx& out, LONG kind);

private:
    std::recursive_mutex m_familyLock;
};

}   // namespace posprinter2
