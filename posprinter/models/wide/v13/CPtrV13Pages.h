// The pages of the wide label and liner-free families: the wide label family's "Paper" page (a free
// paper width in millimetres, beside the common page), and the liner-free family's "Options"
// (characters per line) and "Paper" (three fixed widths) pages, which stand in the place of the
// common ones.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/setup/CPtrPaperWidthPage.h"

namespace posprinter {

class CPtrV13PaperPage : public CPtrPaperWidthPage {
public:
    CPtrV13PaperPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    void OnChangePaperWidth();

    int m_width = 0;
    bool m_filling = false;
};

class CPtrV13LinerFreeOptionPage : public setup::OptionsPage {
public:
    explicit CPtrV13LinerFreeOptionPage(CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    int m_columnMode = 0;
};

class CPtrV13LinerFreePaperWidthPage : public CPtrPaperWidthPage {
public:
    CPtrV13LinerFreePaperWidthPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);

protected:
    void FillPaperWidthList() override;
};

}   // namespace posprinter
