// IfSettingEngine: the printer's interface settings over the host's port object. This header
// describes the binary face; callers bind the names with dlopen/dlsym and declare their own view.
// The library's ordinals have no meaning on this platform: each stands for a function of our
// name, given beside it.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

// Fields of IfParameters::mask: what a read asks for or a write gives.
constexpr DWORD IFS_USB_CLASS = 0x100;
constexpr DWORD IFS_DIP_SWITCHES = 0x10000;
constexpr DWORD IFS_BAUD_RATE = 0x1000000;
constexpr DWORD IFS_PARITY = 0x2000000;
constexpr DWORD IFS_FLOW_CONTROL = 0x4000000;
constexpr DWORD IFS_DATA_BITS = 0x8000000;

// The interface parameter record (344 bytes, zero-filled by the caller).
struct IfParameters {
    WORD dipSwitch1;     //   0: bits 0-3 of bank 1 in bits 0-3, bits 4-7 in bits 8-11
    WORD dipSwitch2;     //   2: bank 2, packed the same way
    BYTE usbClass;       //   4: 1 printer class, 0 vendor class
    BYTE reserved5[3];   //   5
    DWORD baudRate;      //   8
    char parity;         //  12: '0' none, '1' odd, '2' even
    char flowControl;    //  13: '0' DTR/DSR, '1' XON/XOFF
    char dataBits;       //  14: '7' or '8'
    BYTE reserved15[325];
    DWORD mask;   // 340
};
static_assert(sizeof(IfParameters) == 344);
static_assert(offsetof(IfParameters, usbClass) == 4 && offsetof(IfParameters, baudRate) == 8);
static_assert(offsetof(IfParameters, parity) == 12 && offsetof(IfParameters, dataBits) == 14);
static_assert(offsetof(IfParameters, mask) == 340);

// A DIP switch bank in the record's packing, and back.
constexpr WORD packDipSwitch(BYTE bank) { return static_cast<WORD>((bank & 0x0F) | ((bank & 0xF0) << 4)); }
constexpr BYTE unpackDipSwitch(WORD packed)
{
    return static_cast<BYTE>((packed & 0x0F) | ((packed >> 4) & 0xF0));
}

#define IFS_API extern "C" __attribute__((visibility("default")))

// Results: 1 done, -5000 a bad argument, -5002 no port, -5003 the printer lacks a field asked for,
// -6001 busy, -64 no answer.

// 2: a handle for the host's port object (its read/write face first); null without one.
IFS_API void* IfCreateHandle(void* port);
// 3: takes the address of the variable that holds the handle (which it then clears), or the handle.
IFS_API void IfReleaseHandle(void* handleAddress);
// 6: fills the fields that `mask` asks for from the printer's settings; option is accepted and
// not used.
IFS_API int IfReadParameters(void* handle, IfParameters* parameters, int option);
// The progress callback: called with 50 when a write goes to the printer and 100 when the printer
// took it.
using IFS_PROGRESS = int (*)(int percent, void* context);
// 4, 5: the handle's progress callback, kept until unregistered or released.
IFS_API int IfRegisterProgress(void* handle, IFS_PROGRESS callback, void* context);
IFS_API int IfUnregisterProgress(void* handle);

// Writes. Outside an open write each one is applied at once, and a changed key the printer marks
// for it restarts the printer; between 12 and 13 they are kept and 13 applies them together.
// 8: the USB class (1 printer class, 0 vendor class).
IFS_API int IfWriteUsbClass(void* handle, BYTE usbClass, int reserved);
// 10: the serial fields the mask gives (baud rate 2400 to 115200 of the printer's list, parity,
// flow control, data bits); other fields of the mask are not written.
IFS_API int IfWriteSerialParameters(void* handle, const IfParameters* parameters);
// 12: opens a write (an open one is dropped); 13: applies what it holds as one apply (1 when it
// holds nothing) and closes it.
IFS_API int IfBeginWrite(void* handle);
IFS_API int IfCommitWrite(void* handle);

// Bluetooth items of 18 and 19, texts in the OEM code page without a terminator.
constexpr int IFS_BT_ADDRESS = 48;   // read only
constexpr int IFS_BT_PASSKEY = 49;   // write only: reads as empty
constexpr int IFS_BT_DEVICE_NAME = 65;
constexpr int IFS_BT_AUTO_RECONNECT = 73;   // "1" or "0"
constexpr int IFS_BT_LOW_POWER = 92;        // 9 characters: "0032,0190" or "0018,0018"

// The Bluetooth security record: 16 bytes of the engine (byte 0 non-zero: the printer offers the
// level High), then the 8-character switch text.
constexpr size_t IFS_SECURITY_RECORD = 24;
constexpr size_t IFS_SECURITY_SWITCHES = 16;

// 14: reads the security record; 15: writes the level its switch text stands for.
IFS_API int IfReadSecurity(void* handle, BYTE* record);
IFS_API int IfWriteSecurity(void* handle, const BYTE* record);
// 17: the command bytes that set one lettered item of setting group 13 (the security switches R
// to X) to a one-byte value, with the size protocol (-5001 and *length when the buffer is short).
IFS_API int IfBuildGroupCommand(void* handle, int group, char letter, const char* value, DWORD valueLength,
                                BYTE* buffer, DWORD size, DWORD* length);
// 18: an item's value into the buffer, its length in *length (-5001 when it does not fit);
// 19: writes an item.
IFS_API int IfReadItem(void* handle, int item, char* buffer, DWORD size, DWORD* length);
IFS_API int IfWriteItem(void* handle, int item, const char* value, DWORD length);
