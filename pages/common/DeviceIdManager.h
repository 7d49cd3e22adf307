// The device IDs by which an intelligent printer addresses the devices it manages: the IDs in use
// gathered from the printer's settings data (printers, key-input devices, serial communication
// devices, and the reserved "local_display" and "local_printer"), whether a candidate is free, a
// fresh ID made from a prefix, and the edit in which the user types one. The network-printer
// page's dialog asks with its own selection; the key-input page asks with kKeyInputSelection.
#pragma once

#include "pagekit/ExEdit.h"

#include <string>
#include <vector>

class IDeviceInfoManager;

namespace netpages {

// Selection bits of the sources; -1 (every bit) selects all three.
enum DeviceIdSource : int {
    kDeviceIdPrinters = 1,
    kDeviceIdKeyInputDevices = 2,
    kDeviceIdSerialDevices = 4,
    kDeviceIdAll = -1,
};

// What the key-input page compares with: the printers (with "local_printer") and the serial
// communication devices, besides "local_display".
constexpr int kKeyInputSelection = kDeviceIdPrinters | kDeviceIdSerialDevices;

inline constexpr char kLocalDisplayId[] = "local_display";
inline constexpr char kLocalPrinterId[] = "local_printer";
constexpr int kDeviceIdMaxLength = 30;
constexpr int kDeviceListSlots = 5;   // key-input and serial communication devices

// The state of an entry of the network-printer and key-input device lists.
enum EntryState : int { kStored = 0, kAddedOrEdited = 1, kMarkedForRemoval = 2, kNotSet = 3 };

// Key paths of the three lists; n is written in decimal. The key-input and serial builders keep n
// within 0 to 5.
std::string PrinterDeviceIdKey(int n);
std::string KeyInputDeviceIdKey(int n);
std::string SerialDeviceIdKey(int n);

// All texts are UTF-8. Every operation reads the settings data afresh through the reader (not
// owned, may be null: then every read counts as a missing ID); IDs a page holds unsaved come as
// the extra list.
class CDeviceIDManager {
public:
    CDeviceIDManager() = default;
    explicit CDeviceIDManager(IDeviceInfoManager* reader) : m_reader(reader) {}
    virtual ~CDeviceIDManager() = default;

    void SetReader(IDeviceInfoManager* reader) { m_reader = reader; }
    IDeviceInfoManager* Reader() const { return m_reader; }

    // Appends "local_display", then the selected sources in the order printers, key-input
    // devices, serial communication devices.
    void CollectDeviceIds(int selection, std::vector<std::string>& ids) const;
    // The printer list's IDs up to the first missing or empty one; "local_printer" in front when
    // the list does not hold it.
    void CollectPrinterIds(std::vector<std::string>& ids) const;
    void CollectKeyInputDeviceIds(std::vector<std::string>& ids) const;
    void CollectSerialDeviceIds(std::vector<std::string>& ids) const;
    // Exact comparison: same length and bytes.
    bool IsUniqueId(int selection, const std::string& candidate,
                    const std::vector<std::string>* extra = nullptr) const;
    // The prefix and the smallest decimal number from 1 that no source nor the extra list holds.
    std::string MakeUniqueId(const std::string& prefix,
                             const std::vector<std::string>* extra = nullptr) const;

private:
    bool ReadId(const std::string& key, std::string& id) const;
    void CollectList(std::string (*key)(int), std::vector<std::string>& ids) const;

    IDeviceInfoManager* m_reader = nullptr;
};

// The edit of a device ID: 1 to 30 of "0"-"9", "A"-"Z", "a"-"z", "-", "." and "_"; never
// "local_display" (other letter cases of it are other IDs). Whether an ID is free is the
// manager's question.
class CEditDeviceId : public CExEdit {
public:
    CEditDeviceId();
    BOOL IsInputValid() override;
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsTextAccepted(const char* text) override;
    void OnPaste() override;
    static bool IsIdText(const std::u16string& text);
};

}   // namespace netpages
