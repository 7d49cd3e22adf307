// The option values of one logical device: numbers and texts an installer sets in the device's
// registry key to tune the service object, and defaults for properties the control applies at
// claim. Every part asks by option id and treats -1 as "not set". Values are read once, at
// construction; later changes come only through SetOption and SetOptionString.
#pragma once

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/SetupPageKinds.h"
#include "posshared/COposRegistry.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CPropertySheet;
class CPropertyPage;

namespace printerkit {

// What one service keeps of the options: the named ids it answers (any other named id reads 0 and
// takes nothing), those of them an application or a page may set, whether a named option's failed
// registry write is reported, and whether the service prints on a slip (the slip's page, and the
// slip's values in the page conditions).
struct OptionTable {
    std::span<const LONG> named;
    std::span<const LONG> settable;
    bool namedWriteReported;
    bool slipStation;
};

// The first printer service's table: 1034 to 1059, settable 1034-1039, 1041, 1042, 1045-1049 and
// 1051, failed writes reported, a slip.
const OptionTable& FirstServiceOptionTable();

class CPtrOptions : public CPtrBaseOptions {
public:
    // deviceKey: "POSPrinter\<logical name>", below "\ServiceOPOS".
    CPtrOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                const OptionTable& table = FirstServiceOptionTable());
    ~CPtrOptions() override;
    CPtrOptions(const CPtrOptions&) = delete;
    CPtrOptions& operator=(const CPtrOptions&) = delete;

    LONG GetOptionString(LONG id, std::u16string& text) override;
    LONG GetOption(LONG id, LONG* value) override;
    LONG SetOptionString(LONG id, const std::u16string& text, LONG persist) override;
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    LONG GetOptionLabel(LONG id, std::u16string& text) override;
    LONG ShowSetupDialog() override;

    virtual LONG GetOptionName(LONG id, std::u16string& name);
    virtual void CreateSetupPages();
    // The page object of a kind (null for a kind this service has no page for).
    virtual std::unique_ptr<CPropertyPage> CreateSetupPage(SetupPageKind kind);
    virtual void DestroySetupPages();
    virtual void ReadPropertyOptions();
    virtual void ReadPaperLayoutOption();
    virtual void ReadEndorsementOption();
    virtual void ReadMultilingualFontOption();
    virtual void ReadRecFontSizeOption();
    virtual void ReadSlpFontSizeOption();
    virtual void ReadBitmapOptions();
    virtual void ReadBarcodeOptions();

    // The pages CreateSetupPages put on the sheet, in order (empty while no dialog is built).
    const std::vector<SetupPageKind>& SetupPageKinds() const { return m_shownPages; }
    CPropertySheet* SetupSheet() const { return m_sheet.get(); }
    const std::u16string& DeviceKey() const { return m_deviceKey; }

    static constexpr int kNumbered = 34;
    static constexpr LONG kNamedFirst = 1034;
    static constexpr LONG kNamedLast = 1060;

protected:
    // A family option kept in the device key under its name: its value at construction, fallback
    // when absent.
    LONG ReadFamilyOption(const char* name, LONG fallback);
    // Sets a family option (in memory, and in the key with persist): 0, or 106 when the key is not
    // writable (nothing changes then).
    LONG WriteFamilyOption(const char* name, LONG& slot, LONG value, LONG persist);
    // Appends a family's page after the common composition (kept until DestroySetupPages).
    void AppendSetupPage(SetupPageKind kind, std::unique_ptr<CPropertyPage> page);
    // Takes a common page off the sheet when it was added and destroys its object.
    void RemoveSetupPage(SetupPageKind kind);
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }

    LONG property(LONG id, LONG station);
    std::u16string propertyText(LONG id, LONG station);
    // Reads one named option (ids 1034 to 1059) from the open device key, with its default.
    void readNamed(posshared::COposRegistry& reg, LONG id);
    LONG& named(LONG id) { return m_named[static_cast<size_t>(id - kNamedFirst)]; }
    bool keepsNamed(LONG id) const;
    bool settableNamed(LONG id) const;

    std::u16string m_deviceKey;
    CPtrBaseProperty** m_propertyHolder;
    const OptionTable& m_table;
    std::array<LONG, kNumbered> m_options;
    std::vector<std::u16string> m_strings;
    // The sheet and one page object per kind while the dialog is built (the pages not added too).
    std::unique_ptr<CPropertySheet> m_sheet;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
    std::vector<std::unique_ptr<CPropertyPage>> m_familyPages;
    std::vector<SetupPageKind> m_shownPages;
    std::array<LONG, kNamedLast - kNamedFirst + 1> m_named;
    std::u16string m_keycodeBitmaps;
};

}   // namespace printerkit
