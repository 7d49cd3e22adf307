// The C functions the engine libraries export, as the managers call them. The engine object comes
// first in every call after Initialize.
#pragma once

#include "utility/include/IEngineManagerFaces.h"

namespace engineexport {

// Every engine library.
using Initialize = void* (*)(IQVCommEx* context);
using Finalize = void (*)(void** engine);
using RegisterCallback = int (*)(void* engine, EngineCallback callback, void* context);
using UnregisterCallback = int (*)(void* engine);

// Both kinds of engine.
using Mode = int (*)(void* engine);   // ModeIn, ModeOut, InitializeKD

// DeviceSpecEngine.
using GetJOSNParser = int (*)(void* engine, int kind, IDeviceJsonParser** parser);
using Load = int (*)(void* engine, BYTE loadFlag);
using Unload = void (*)(void* engine);
using IsLoad = bool (*)(void* engine);
using GetValueLength = int (*)(void* engine, const char* key, DWORD keyLength, DWORD* length);
using GetValue = int (*)(void* engine, const char* key, DWORD keyLength, char* buffer, DWORD size);
using SetValue = int (*)(void* engine, const char* key, DWORD keyLength, const char* value, DWORD valueLength,
                         int option);
using SetDeviceInfo = int (*)(void* engine, int value);
using DeviceGetCommand = int (*)(void* engine, int command, int option, const void* input, DWORD inputSize,
                                 BYTE* output, DWORD* size);
using SetBlockData = int (*)(void* engine, const char* name, DWORD nameLength, const char* key,
                             DWORD keyLength, const BYTE* data, DWORD length, int flag);
using GetBlockData = int (*)(void* engine, const char* name, DWORD nameLength, const char* key,
                             DWORD keyLength, BYTE* buffer, DWORD size, DWORD* needed, BYTE loadFlag);
using DeleteBlockData = int (*)(void* engine, const char* name, DWORD nameLength, const char* key,
                                DWORD keyLength);
using GetBlockDataInfo = int (*)(void* engine, IDeviceJsonParser** parser);

// CustDisplayEngine.
using GetStatus = int (*)(void* engine, int* out);
using SetMemorySwitch = int (*)(void* engine, const BYTE* records, int count);
using DisplayGetCommand = int (*)(void* engine, int type, int count, const BYTE* records, BYTE* output,
                                  DWORD* size);
using RunTest = int (*)(void* engine, int type, const char* text, int length);

// TuningValueEngine and SwitchBankEngine.
using SetNumber = int (*)(void* engine, int number, int value);
using GetNumber = int (*)(void* engine, int number, int* value);
// Items of 4 bytes {id, 0, value (16 bits)} for customize values; records of 9 bytes {switch number,
// eight positions 0, 1 or 2 keep} for memory switches.
using SetItems = int (*)(void* engine, const void* items, int count);
// A memory switch read: eight bytes, each 0 or 1 for bits 0 to 7.
using GetSwitch = int (*)(void* engine, int number, BYTE* bits);
using SwitchGetCommand = int (*)(void* engine, int type, const void* records, int count, BYTE* output,
                                 DWORD* size);
using IsSupport = int (*)(void* engine, int number);
using ValueGetCommand = int (*)(void* engine, int type, int number, int value, BYTE* output, DWORD* size);

}   // namespace engineexport
