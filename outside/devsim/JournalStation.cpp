#include "outside/devsim/JournalStation.h"

#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace devsim::detail {

namespace {

constexpr unsigned kMostRolls = 9999;

PageComposer& parkedRoll(Printer::Impl& s)
{
    if (!s.journal.parked) {
        s.journal.parked.emplace(s.model.printableDots, s.options.maxPageRows);
        s.journal.parked->setBandObserver(s.options.bandObserver);
        s.journal.parked->setDrawGlyphs(s.options.drawGlyphs);
    }
    return *s.journal.parked;
}

}   // namespace

bool hasJournal(const Printer::Impl& s)
{
    return std::find(s.model.stations.begin(), s.model.stations.end(), "journal") != s.model.stations.end();
}

void selectJournal(Printer::Impl& s, bool journal)
{
    if (!hasJournal(s) || s.journal.selected == journal) return;
    if (!s.page.lineEmpty()) s.page.printLine(0);
    std::swap(s.page, parkedRoll(s));
    s.journal.selected = journal;
}

void endJournalRoll(Printer::Impl& s)
{
    if (!hasJournal(s)) return;
    PageComposer& roll = s.journal.selected ? s.page : parkedRoll(s);
    if (!roll.lineEmpty()) roll.printLine(0);
    if (roll.blank()) return;
    Bitmap picture = roll.take();
    if (s.options.outFolder.empty()) {
        ++s.journal.rollNumber;
        return;
    }
    char name[32];
    std::string path;
    do {
        ++s.journal.rollNumber;
        std::snprintf(name, sizeof name, "journal-%04u.png", s.journal.rollNumber);
        path = plat::joinPath(s.options.outFolder, name);
    } while (plat::fileExists(path) && s.journal.rollNumber < kMostRolls);
    if (!writePng(picture, path)) s.addLog(std::string("-- cannot write ") + name);
    else s.addLog(std::string("-- journal written: ") + name);
}

}   // namespace devsim::detail
