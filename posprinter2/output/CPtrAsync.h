// The output queues of the second printer service: the kit's queue (one worker, one job store
// under one lock, the OPOS State, OutputID and FlagWhenIdle rules, Stop ending and joining the
// worker, the output id going from 0x7FFFFFFF on to 1) and its process-id variant, with the
// settings record of a job taken from this service's RecLetterQuality (8015) and RecLineSpacing
// (8018). The printer control registers the queue as the port part's completion sink.
#pragma once

#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"

namespace posprinter2 {

class CPtrAsync : public printerkit::CPtrAsync {
public:
    CPtrAsync(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrIO** ioHolder,
              printerkit::COposEvent* events, printerkit::IEJPtrShareAccessPtr** shareHolder,
              printerkit::CPtrBaseState** stateHolder)
        : printerkit::CPtrAsync(propertyHolder, ioHolder, events, shareHolder, stateHolder,
                                printerkit::kServiceBCommandIds)
    {}
};

class CPtrAsyncProcessID : public printerkit::CPtrAsyncProcessID {
public:
    CPtrAsyncProcessID(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrIO** ioHolder,
                       printerkit::COposEvent* events, printerkit::CPtrOptions* options,
                       printerkit::CPtrBaseState** stateHolder, printerkit::IEJPtrShareAccessPtr** shareHolder)
        : printerkit::CPtrAsyncProcessID(propertyHolder, ioHolder, events, options, stateHolder, shareHolder,
                                         printerkit::kServiceBCommandIds)
    {}
};

}   // namespace posprinter2
