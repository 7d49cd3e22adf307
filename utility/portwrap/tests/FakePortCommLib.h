// The test double of the port library: every entry point counts its calls; a few answers are set
// by the test through the state it exports.
#pragma once

#include "platform/base/Types.h"

struct FakePortState {
    int calls[64];            // by FakeCall
    DWORD openResult;         // QVC_Open
    DWORD testResult;         // QVC_CommunicationTest
    DWORD readResult;         // QVC_Read
    int readsBeforeFailure;   // successful reads before QVC_Read answers readFailure; -1: never fails
    DWORD readFailure;
    DWORD lastCaller;      // QVC_SetCaller
    DWORD lastModelType;   // QVC_SetModelType
    DWORD featureFlag;     // QVC_IsSupported's flag
    DWORD commandFlag;     // QVC_IsEnableCommand's flag
};

enum FakeCall {
    FakeRead,
    FakeWrite,
    FakeOpen,
    FakeSetCaller,
    FakeSetModelType,
    FakeTerminate,
    FakeTest,
    FakeSetPort,
    FakeRawStatus,
    FakeReceive,
    FakeIsSupported,
    FakeIsEnableCommand,
    FakeAny
};

using FAKEPORT_STATE = FakePortState* (*)();
