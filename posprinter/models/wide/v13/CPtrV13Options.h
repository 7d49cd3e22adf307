// The options of the wide label family (35 OptionPaperWidth, millimetres; its own Paper page beside
// the common one) and of the liner-free family (35 OptionPaperWidth and 38 OptionColumnMode, the
// characters per line; its own Options and Paper pages in the place of the common ones, and no
// Printing Properties page).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/CPtrFamilyOptions.h"

namespace posprinter {

class CPtrV13Options : public CPtrFamilyOptions {
public:
    CPtrV13Options(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    void CreateSetupPages() override;

private:
    LONG m_paperWidth;
};

class CPtrV13LinerFreeOptions : public CPtrFamilyOptions {
public:
    CPtrV13LinerFreeOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    // Names the older Option1 and Option2 (36 and 37) too.
    LONG GetOptionName(LONG id, std::u16string& name) override;
    void CreateSetupPages() override;
    // The column mode from OptionColumnMode (0 when above 4), else from the older Option1, Option2
    // and OptionPaperIndex, else 0.
    virtual void ReadColumnMode();

private:
    LONG m_paperWidth;
    LONG m_columnMode = 0;
};

}   // namespace posprinter
