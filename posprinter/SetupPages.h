// What the options need of the setup pages of the "Device Specific Settings" sheet: the sheet and
// pages are plain records of which page was built, so the options' choice of pages works and can
// be tested.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <vector>

class CPtrBaseProperty;

namespace posprinter {

class CPtrOptions;

enum class SetupPageKind {
    General,          // CPtrGeneralPage
    PaperWidth,       // CPtrPaperWidthPage
    Slip,             // CPtrSlipPage
    Bitmap,           // CPtrBitmapPage
    ColorBitmap,      // CPtrColorBitmapPage
    Log,              // CPtrLogPage
    Option,           // CPtrOptionPage
    DefaultValue,     // CPtrDefaultValuePage
    DefaultProperty   // CPtrDefaultProperty
};

class SetupPage {
public:
    SetupPage(SetupPageKind kind, const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
              CPtrOptions* options)
        : m_kind(kind), m_deviceKey(deviceKey), m_propertyHolder(propertyHolder), m_options(options)
    {}
    virtual ~SetupPage() = default;
    SetupPageKind Kind() const { return m_kind; }

protected:
    SetupPageKind m_kind;
    std::u16string m_deviceKey;
    CPtrBaseProperty** m_propertyHolder;
    CPtrOptions* m_options;
};

class SetupSheet {
public:
    explicit SetupSheet(std::u16string title) : m_title(std::move(title)) {}
    virtual ~SetupSheet() = default;
    void AddPage(SetupPage* page) { m_pages.push_back(page); }
    const std::vector<SetupPage*>& Pages() const { return m_pages; }
    const std::u16string& Title() const { return m_title; }
    // Runs the sheet modally; 0 when nothing was changed.
    virtual LONG DoModal() { return 0; }

private:
    std::u16string m_title;
    std::vector<SetupPage*> m_pages;
};

}   // namespace posprinter
