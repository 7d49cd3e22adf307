// The device preparation of the mobile receipt families on the enabling road (device core B's
// preparation thread), over the service's preparation: the battery asked before the images, the
// paper width from the printer's information value 112, the cutter from the printer information,
// and the panel setting and the kept paper layout with the initial settings. The paper-width read
// takes the form of its family (the compact and standard families read the same value), so the
// one body serves them all; the claim road's control reads it with the same body.
#pragma once

#include "posprinter2/output/CPtrServicePreparationParts.h"
#include "printerkit/mobile/PaperLayoutInfo.h"

#include <mutex>

namespace posprinter2 {

namespace mobile {

// How a family reads its paper index from the printer's value 112 (GS I 0x70, "_" digit NUL):
// A the narrow font set (1) plus 2 for a '1', the digit handed to the device core as
// "QV.PrinterID.112"; B 1 for a '1', handed on as well; C 1 for a '1', nothing handed on; Digit
// the digit's value (2 for a '2', 1 for a '1', else 0), handed on; Fixed asks nothing and gives
// index 0.
enum class PaperWidthSwitchForm { A, B, C, Digit, Fixed };
// A reply of two bytes or fewer: refused (106/10007), or read as a digit other than '1'.
enum class ShortPrinterIdReply { Refused, NotOne };
// Whether 0x4002A's bit 0 decides that the printer is asked (the enabling road) or it is always
// asked (the claim road of the F172 control).
enum class SwitchAsked { BySettings, Always };
LONG ReadPaperWidthSwitch(printerkit::DeviceSetup& setup, printerkit::CPtrIO& io, PaperWidthSwitchForm form,
                          ShortPrinterIdReply shortReply, SwitchAsked asked, LONG* index, LONG* ext);

// Where the read index goes: the receipt's 0x40004 whatever the options say, then
// "OptionDefaultRecLineChars" (1034, when set) as RecLineChars.
void StorePaperWidthAlways(const printerkit::DeviceSetup& setup, LONG index);

// The layout command of a record by the family's builder (the kit's bytes for another builder).
printerkit::CStringEx PaperLayoutBytes(printerkit::CPtrCommonRcmd* builder, const printerkit::PaperLayoutInfo& layout);

}   // namespace mobile

struct MobilePreparationForm {
    mobile::PaperWidthSwitchForm paperWidth = mobile::PaperWidthSwitchForm::A;
    bool storeAlways = true;       // the index stored whatever "OptionPaperInvariable" says
    bool panelAndLayout = true;    // the panel setting and the kept layout with the initial settings
    bool cutterFromInfo = true;    // CapRecPapercut from the printer information's item 3
    bool multilingual = false;     // the multilingual check of the leaves
    bool batteryFirst = true;      // the battery asked before the images
};

class CPtrMobilePreparationParts : public CPtrServicePreparationParts {
public:
    explicit CPtrMobilePreparationParts(const MobilePreparationForm& form) : m_form(form) {}

    using CPtrServicePreparationParts::VerifyDevice;

    LONG RestoreImages(LONG* ext) override;
    LONG ReadPaperWidth(LONG* index, LONG* ext) override;
    void StorePaperWidth(LONG index) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SendInitialSettings(LONG* ext) override;

    // The layout the control set last; the preparation sends it with the initial settings.
    virtual void SetPaperLayout(printerkit::PaperLayoutRef layout);
    printerkit::PaperLayoutRef PaperLayout() const;

    const MobilePreparationForm& Form() const { return m_form; }

private:
    MobilePreparationForm m_form;
    mutable std::mutex m_layoutLock;
    printerkit::PaperLayoutRef m_layout;
};

}   // namespace posprinter2
