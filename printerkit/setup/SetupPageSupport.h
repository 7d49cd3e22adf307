// What the pages of the setup sheet share: the control helpers they fill and read their templates
// with, the device values they read through the property holder, and the record of one page's
// writes, so that a write the device key refuses is said once and keeps the sheet open.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "platform/ui/Afx.h"

#include <string>
#include <vector>

namespace printerkit {

class CPtrBaseOptions;

namespace setup {

// A page's control seen for a moment through the wrapper class of its kind, whatever object stands
// for the window: the wrapper only sends the window messages and leaves it as it is.
template <class Control> class ControlView {
public:
    ControlView(const CWnd& page, int id)
    {
        if (CWnd* w = page.GetDlgItem(id)) m_control.m_hWnd = w->GetSafeHwnd();
    }
    ~ControlView() { m_control.m_hWnd = nullptr; }
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;
    Control* get() { return m_control.m_hWnd ? &m_control : nullptr; }

private:
    Control m_control;
};

// ---- controls of a page (each does nothing when the control is missing)
void enableItem(CWnd& page, int id, bool enabled);
// Disabled and hidden.
void hideItem(CWnd& page, int id);
bool itemEnabled(const CWnd& page, int id);
void checkItem(CWnd& page, int id, bool checked);
bool itemChecked(const CWnd& page, int id);
// A drop-down list's entries: text and value.
void clearList(CWnd& page, int id);
int addListEntry(CWnd& page, int id, const std::u16string& text, LONG value);
int listCount(const CWnd& page, int id);
int selectedIndex(const CWnd& page, int id);
void selectIndex(CWnd& page, int id, int index);
// The value of the selected entry, -1 without a selection.
LONG selectedValue(const CWnd& page, int id);
// Selects the entry whose value is value: false (and nothing selected) when none has it.
bool selectValue(CWnd& page, int id, LONG value);
std::u16string itemText(const CWnd& page, int id);
void setItemText(CWnd& page, int id, const std::u16string& text);

// The decimal numbers of a comma-separated list ("42,48,56").
std::vector<LONG> numberList(const std::u16string& text);
std::vector<std::u16string> splitList(const std::u16string& text);

// ---- the open device through the control's pointer to its property object
class DeviceValues {
public:
    explicit DeviceValues(CPtrBaseProperty** holder) : m_holder(holder) {}
    CPtrBaseProperty* object() const { return m_holder ? *m_holder : nullptr; }
    LONG number(LONG id, LONG station = -1) const;
    std::u16string text(LONG id, LONG station = -1) const;
    void setNumber(LONG id, LONG value, LONG station = -1) const;
    // DeviceName, the caption of the pages' message boxes.
    std::u16string deviceName() const;

private:
    CPtrBaseProperty** m_holder;
};

// ---- the writes of one page's OK
class OptionWrites {
public:
    explicit OptionWrites(CPtrBaseOptions* options) : m_options(options) {}
    // Persisted writes; a refused one is remembered.
    void number(LONG id, LONG value);
    void text(LONG id, const std::u16string& value);
    void begin() { m_refused = false; }
    bool refused() const { return m_refused; }

private:
    CPtrBaseOptions* m_options;
    bool m_refused = false;
};

// A page's OnApply: runs its OnOK; when the device key refused a write, says so once (caption
// DeviceName) and answers FALSE, so that the sheet stays open on the page.
BOOL applyPage(CPropertyPage& page, OptionWrites& writes, const DeviceValues& device);

// A page that edits options: the device's values through the property holder, the options, and the
// writes of its OK, which its Apply makes (applyPage).
class OptionsPage : public CPropertyPage {
public:
    BOOL OnApply() override { return applyPage(*this, m_writes, m_device); }

protected:
    OptionsPage(UINT templateId, CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
        : CPropertyPage(templateId), m_device(propertyHolder), m_options(options), m_writes(options)
    {}

    DeviceValues m_device;
    CPtrBaseOptions* m_options;
    OptionWrites m_writes;
};

// A message box of a page: one OK button, the DeviceName as caption.
void showMessage(CWnd& page, const DeviceValues& device, UINT textId);

}   // namespace setup
}   // namespace printerkit
