// The printer handed over between applications: two oposctl processes that claim, print and
// release forty times each without a pause, and a third that asks for the printer with "claim
// 5000" while they run. Every claim gets the printer, and the printer goes to the claims in the
// order they began: the receipts on the printer come in the order of the tickets the claims took
// when they began (the claims' trace lines name them).
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace posprinter::testing;

namespace {

constexpr int kCycles = 40;

class ClaimHandOver : public posprinter::testing::DevsimInstallation {
public:
    ClaimHandOver() : DevsimInstallation("QV-C47II") {}

protected:
    void SetUp() override
    {
        DevsimInstallation::SetUp();
        if (HasFatalFailure()) return;
        // Every line of every claim stays, so that the receipts' order can be read back.
        server.reset();
        devsim::Options options;
        options.keepLogLines = 1000000;
        printer = devsim::Printer::create("QV-C47II", options);
        ASSERT_TRUE(printer);
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }
};

std::string receipt(const std::string& who, int cycle)
{
    return plat::format("HANDOVER %s %02d", who.c_str(), cycle);
}

std::vector<std::string> cycles(const std::string& who, int count)
{
    std::vector<std::string> args{"POSPrinter", "C47II"};
    for (int i = 0; i < count; ++i)
        args.insert(args.end(),
                    {"claim", "5000", "enable", "call", "PrintNormal", "2", "s:" + receipt(who, i) + "\\n",
                     "release"});
    args.push_back("close");
    return args;
}

// The tickets with which a process's claims took the printer, in its order.
std::vector<unsigned long long> ticketsTaken(const std::vector<std::string>& lines)
{
    std::vector<unsigned long long> tickets;
    for (const std::string& l : lines) {
        const size_t at = l.find(" ticket ");
        if (l.starts_with("T IoCore claim ") && at != std::string::npos && l.ends_with(" taken"))
            tickets.push_back(std::strtoull(l.c_str() + at + 8, nullptr, 10));
    }
    return tickets;
}

TEST_F(ClaimHandOver, WaitingClaimsGetThePrinterInTheOrderTheyBegan)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const std::vector<std::string> tracing{"POSSUITE_TRACE=1"};
    plat::testing::OposctlProcess a(kBin, cycles("A", kCycles), tracing),
        b(kBin, cycles("B", kCycles), tracing);
    ASSERT_TRUE(a.started() && b.started());
    // The third asks once both go round.
    ASSERT_FALSE(a.waitForLine("call PrintNormal rc=0").empty());
    ASSERT_FALSE(b.waitForLine("call PrintNormal rc=0").empty());
    plat::testing::OposctlProcess c(kBin, cycles("C", 1), tracing);
    ASSERT_TRUE(c.started());

    std::map<std::string, std::vector<unsigned long long>> tickets;
    for (auto& [who, app, count] :
         {std::tuple<std::string, plat::testing::OposctlProcess*, int>{"A", &a, kCycles},
          {"B", &b, kCycles},
          {"C", &c, 1}}) {
        std::vector<std::string> lines;
        EXPECT_TRUE(finish(*app, lines, OposctlExit::Success, 180000)) << who;
        tickets[who] = ticketsTaken(lines);
        EXPECT_EQ(tickets[who].size(), static_cast<size_t>(count)) << who;
    }
    if (HasFailure()) return;

    // The receipts as the printer got them, each with the ticket its claim began with.
    std::vector<std::pair<std::string, unsigned long long>> order;
    for (const std::string& l : printer->commandLog()) {
        if (!l.starts_with("TEXT \"HANDOVER ")) continue;
        const std::string who = l.substr(15, 1);
        const int cycle = std::atoi(l.c_str() + 17);
        ASSERT_TRUE(tickets.count(who) && cycle >= 0 && static_cast<size_t>(cycle) < tickets[who].size())
            << l;
        order.emplace_back(receipt(who, cycle), tickets[who][static_cast<size_t>(cycle)]);
    }
    ASSERT_EQ(order.size(), static_cast<size_t>(2 * kCycles + 1));
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1].second, order[i].second)
            << order[i].first << " (ticket " << order[i].second << ") printed after " << order[i - 1].first
            << " (ticket " << order[i - 1].second << ")";
}

}   // namespace
