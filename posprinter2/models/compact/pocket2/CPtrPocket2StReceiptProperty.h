// The Pocket2 family's receipt station: the 180 dpi table, its wide and narrow font sets and the
// paper index option.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"

namespace posprinter2 {

// 180 dpi, 512 dots, two fonts; the narrow set 10 x 24 and 9 x 17 on 480 dots.
class CPtrPocket2StReceiptProperty : public CPtrPocketStReceiptProperty {
public:
    CPtrPocket2StReceiptProperty() = default;
    ~CPtrPocket2StReceiptProperty() override;
    // Also reads "OptionPaperIndex" of the device key (left at -1 when missing or the key is closed).
    LONG LoadCustomValues(const std::u16string& deviceName) override;

    // The paper index of the registry, as read at initialisation.
    LONG PaperIndexOption() const { return m_paperIndexOption; }

protected:
    const pocket::Table& ReceiptTable() const override;
    const pocket::FontSet& WideFonts() const override;
    const pocket::FontSet& NarrowFonts() const override;

private:
    LONG m_paperIndexOption = -1;
};

}   // namespace posprinter2
