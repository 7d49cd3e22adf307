// The "Paper" page: the receipt paper record (width) and the paper type.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

#include <span>

namespace printerkit {

class CPtrPaperWidthPage : public CPropertyPage {
public:
    CPtrPaperWidthPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

    // A paper type the receipt offers when its Paper value has all bits of mask: its text (string
    // resource) and the code OptionPaperType stores.
    struct PaperType {
        LONG mask;
        UINT text;
        LONG code;
    };

protected:
    CPtrPaperWidthPage(UINT templateId, std::span<const PaperType> types, CPtrBaseProperty** propertyHolder,
                       CPtrBaseOptions* options);
    virtual void FillPaperWidthList();
    void OnSelchangePaperWidth();
    // Fills the type list with the types paper offers and selects OptionPaperType (the first for
    // -1, none when no code matches); greyed when none is offered or the type is fixed.
    void FillPaperTypeList(LONG paper, bool fixed);
    // OK's type write: the selected type's code (the first's when none is selected), and the open
    // device's two-colour bit on a two-colour head.
    void WritePaperType();

    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    std::span<const PaperType> m_types;
    std::vector<LONG> m_typeCodes;
};

}   // namespace printerkit
