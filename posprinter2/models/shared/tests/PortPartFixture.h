// What the compact and standard port-part tests share: a family port part on the port fixture's
// logical device, opened and claimed, with its reply event open to the test; the DirectIO events
// queued since the last look; one output with a send-report script driven on the test clock; and
// the header answers 'r', which the compact answers and the service's handler take alike.
#pragma once

#include "posprinter2/output/tests/PortFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace posprinter2::testing {

template <class IO> class ProbedPort : public IO {
public:
    using IO::IO;
    bool ReplyComplete() { return this->Polled(this->m_reply.get()); }
};

class PortPartFixture : public PortFixture {
protected:
    template <class IO> std::unique_ptr<ProbedPort<IO>> OpenPort()
    {
        auto io = std::make_unique<ProbedPort<IO>>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store,
                                                   &managerPtr);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }

    std::vector<LONG> DirectIOBytes()
    {
        std::vector<LONG> out;
        for (const auto& e : events.Take())
            if (e.type == printerkit::COposEvent::DirectIO) out.push_back(e.n2);
        return out;
    }

    // One output of `length` bytes (its time-out value) whose sends the double reports as
    // `reports`; during runs once while the output waits. The result, the extended code and the
    // clock time the wait took.
    struct Waited {
        LONG result, ext;
        std::uint64_t tookMs;
    };
    Waited OutputAndWait(printerkit::CPtrIO& io, LONG length, const std::vector<LONG>& reports, LONG flags,
                         LONG outputId, std::function<void()> during = {})
    {
        fake->queueSendKinds(reports);
        const CStringEx data(std::string(static_cast<size_t>(length), 'x').data(), length);
        LONG ext = -1;
        const PTR_DATA_INFO record{0, -2, 1, 0x02, outputId, 0, flags, 0};
        const auto [r, took] = Drive([&] { return io.OutputCommand(data, record, &ext); }, 100, std::move(during));
        return {r, ext, took};
    }

    template <class IO> void ExpectHeaderAnswers(const char* what)
    {
        const CStringEx answer = bytes({0x37, 0x72, 0x31, 0x00});
        struct Row {
            CStringEx reply;
            LONG waitKind;   // PrepareReply's kind; 102 suppresses DirectIO events
            bool windowOpen;
            bool counted;
            std::vector<LONG> events;
            const char* why;
        };
        const Row rows[] = {
            /* 0 */ {answer, 6, true, true, {}, "'r' while a header reply is awaited: counted"},
            /* 1 */ {answer, 2, true, false, {0x37, 0x72, 0x31, 0x00}, "'r' otherwise: byte by byte"},
            /* 2 */ {answer, 2, false, false, {}, "the event window closed: nothing"},
            /* 3 */ {bytes({0x41}), 6, true, false, {0x41}, "one byte: an event even while a reply is awaited"},
            /* 4 */ {bytes({0x41}), 102, true, false, {}, "events suppressed: nothing"},
        };
        options->SetOption(1050, 100000, 0);   // the DirectIO event window
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << what << " row " << i << ": " << row.why);
            auto io = OpenPort<IO>();
            if (row.windowOpen) io->MarkDirectIO();
            io->PrepareReply(5, 1);   // empties the reply-complete event
            io->PrepareReply(row.waitKind == 102 ? 6 : row.waitKind, 1);
            if (row.waitKind == 102) io->PrepareReply(102, 0);
            events.Take();
            io->DataEvent(row.reply.data(), static_cast<LONG>(row.reply.size()));
            EXPECT_EQ(io->ReplyComplete(), row.counted);
            EXPECT_EQ(DirectIOBytes(), row.events);
            io->Close();
        }
    }
};

}   // namespace posprinter2::testing
