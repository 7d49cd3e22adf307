// The journal store as the viewer reads it: <root>/<model>/YYYYMMDD/ with one "[tag]HHMMSSmmm.bin"
// per receipt (in the day folder or any folder below it) and a Coupon.ini per folder. The root is
// `Path` of section EJ in RCMDParser.ini, or <data folder>/EJ when that is empty. The viewer never
// writes here; every listing reads the disk afresh, each Coupon.ini once per folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace journalviewer {

enum class Language { Japanese, ChineseSimplified, ChineseTraditional, Korean, English };

// A row of the receipt list.
struct ReceiptItem {
    std::string caption;   // row number after sorting
    std::string date;
    std::string time;
    std::string coupon;   // printed coupons, "" for none
    std::string path;
    std::string sortKey;   // day digits and time digits
};

struct Date {
    int year, month, day;
};

// "" for input shorter than the digits they need.
std::string FormatReceiptDate(std::string_view yyyymmdd, Language language);
std::string FormatReceiptTime(std::string_view hhmmssmmm);

class JournalStore {
public:
    // An empty model (not a usable name) lists nothing.
    JournalStore(std::string model, Language language) : m_model(std::move(model)), m_language(language) {}

    // The store's root folder, ending with '/'.
    static std::string rootFolder();
    void ListJournalDay(std::string_view dayDigits, std::vector<ReceiptItem>& items) const;
    void ScanJournalFolder(const std::string& folder, std::string_view dayDigits,
                           std::vector<ReceiptItem>& items) const;
    // Every receipt of the days first..last (at most 366 days apart), oldest first, numbered.
    std::vector<ReceiptItem> listSelection(Date first, Date last) const;

    // ListViewCompare.
    static int compare(const ReceiptItem& a, const ReceiptItem& b);

private:
    void ListJournalDayIn(const std::string& root, std::string_view dayDigits, std::vector<ReceiptItem>& items) const;

    std::string m_model;
    Language m_language;
};

}   // namespace journalviewer
