// A section of the top README.md that the code writes: the lines between "<!-- NAME -->" and
// "<!-- /NAME -->". A test makes the section's text from the tables it describes and compares;
// with POSSUITE_README_WRITE=1 in its environment it writes its text into README.md instead, so
// that the README follows a table that changed (`ctest -R ReadmeNames` with the variable set).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace suitetest {

inline std::filesystem::path readmePath() { return std::filesystem::path(POS_SOURCE_DIR) / "README.md"; }

// The names devsim simulates (the model files it reads), sorted.
inline std::vector<std::string> devsimModelNames()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(POS_BIN_DIR) / "devsim-models"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names devsim simulates that a service takes (taken(name) true), sorted.
template <typename Taken> std::vector<std::string> devsimModelsTaken(Taken taken)
{
    std::vector<std::string> names;
    for (const std::string& model : devsimModelNames())
        if (taken(model)) names.push_back(model);
    return names;
}

// A family's name from its factory's: "CPtrC472App" names the family C472.
inline std::string familyNameOf(std::string factory)
{
    if (factory.rfind("CPtr", 0) == 0) factory.erase(0, 4);
    if (factory.size() > 3 && factory.compare(factory.size() - 3, 3, "App") == 0) factory.resize(factory.size() - 3);
    return factory;
}

// "a, b and c" of the names, each in backticks when asked.
inline std::string spokenList(const std::vector<std::string>& names, bool quoted)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += quoted ? "`" + names[i] + "`" : names[i];
    }
    return out;
}

// Compares the README's section NAME with the text (whole lines, each ending in a newline).
inline ::testing::AssertionResult readmeSectionIs(const std::string& name, const std::string& text)
{
    const std::string open = "<!-- " + name + " -->\n", close = "<!-- /" + name + " -->\n";
    std::ifstream in(readmePath(), std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "cannot read " << readmePath();
    std::stringstream whole;
    whole << in.rdbuf();
    std::string readme = whole.str();
    const size_t begin = readme.find(open);
    const size_t end = begin == std::string::npos ? begin : readme.find(close, begin);
    if (end == std::string::npos)
        return ::testing::AssertionFailure() << readmePath() << " has no section between \"" << open.substr(0, open.size() - 1)
                                             << "\" and \"" << close.substr(0, close.size() - 1) << "\"";
    const size_t first = begin + open.size();
    if (readme.compare(first, end - first, text) == 0) return ::testing::AssertionSuccess();
    const char* write = std::getenv("POSSUITE_README_WRITE");
    if (write && std::string(write) == "1") {
        readme.replace(first, end - first, text);
        std::ofstream out(readmePath(), std::ios::binary | std::ios::trunc);
        out << readme;
        if (out) return ::testing::AssertionSuccess() << "wrote the section " << name << " into " << readmePath();
        return ::testing::AssertionFailure() << "cannot write " << readmePath();
    }
    return ::testing::AssertionFailure() << "README.md's section " << name << " differs from the code; run the test with"
                                         << " POSSUITE_README_WRITE=1 to write it. The code gives:\n" << text;
}

}   // namespace suitetest
