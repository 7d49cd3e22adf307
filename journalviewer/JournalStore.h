// The journal store as the viewer reads it: <root>/<model>/YYYYMMDD/ with one "[tag]HHMMSSmmm.bin"
// per receipt (in the day folder or any folder below it) and a Coupon.ini per folder. The root is
// `Path` of section EJ in RCMDParser.ini, or <data folder>/EJ when that is empty. The viewer never
// writes here; every listing reads the disk afresh, each Coupon.ini once per folder (CouponIni).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class ProfileFile;
}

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

// The result form's report, which a listing in report mode builds: the coupon files of the
// folders' Coupon.ini loads, and per folder with receipts a row of sub-items (date, receipts,
// coupons, one count per coupon file), then a blank row and the total row.
struct CouponFile {
    std::string name;     // the file name without its folder
    std::int64_t time = 0;   // Time of the load it was first found in
};
struct Report {
    std::vector<CouponFile> files;
    std::vector<std::vector<std::string>> rows;
    // Columns of the report, the caption column first: 0 until a folder had a receipt, then the
    // four first ones and one per coupon file.
    int columns = 0;
    // The headings of the columns from the second on.
    std::vector<std::string> headings(Language language) const;
    // The position of a coupon file by name (without regard to case), or -1.
    int fileIndex(std::string_view name) const;
    // The CSV file's text: lines end with CR LF, the last (the coupon files) without one.
    std::string csv(Language language) const;
};
struct ReportTexts {
    const char* date;
    const char* receipts;
    const char* coupons;
    const char* total;
};
const ReportTexts& reportTexts(Language language);
// A folder's Coupon.ini read once: its values by section and key, both without regard to case, the
// first occurrence of a key winning, as the profile functions read them. A day's receipts each find
// their section at once instead of searching the file for every key.
class CouponIni {
public:
    explicit CouponIni(plat::ProfileFile ini);
    CouponIni(CouponIni&&) noexcept;
    ~CouponIni();
    // The value as GetPrivateProfileInt reads it (a sign and leading digits); 0 when missing.
    int number(std::string_view section, std::string_view key) const;
    std::optional<std::u16string> text(std::string_view section, std::string_view key) const;
    // The sum of the section's keys Coupon000 to Coupon099 (0 without the section).
    long long couponSum(std::string_view section) const;

private:
    struct Index;
    struct Value {
        std::u16string_view key;
        std::u16string_view text;
    };
    const std::vector<Value>* values(std::string_view section) const;
    // The document, and its values by section; the views point into the document.
    std::unique_ptr<plat::ProfileFile> m_ini;
    std::unique_ptr<Index> m_index;
};

// The position (from 0) of the coupon file that coupon index m meant at the receipt time t (the
// nine time digits as a number), by the loads of the folder's Coupon.ini; m when its name is not
// registered.
int FindCouponColumn(const CouponIni& couponIni, std::int64_t t, int m, const std::vector<CouponFile>& files);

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

    // Report mode: the listings fill the report (its coupon files, rows and coupon marks) until
    // it is set back to null.
    void setReport(Report* report) { m_report = report; }

    // ListViewCompare.
    static int compare(const ReceiptItem& a, const ReceiptItem& b);

private:
    void ListJournalDayIn(const std::string& root, std::string_view dayDigits, std::vector<ReceiptItem>& items) const;

    void registerCoupons(const CouponIni& ini) const;
    void finishReport() const;

    std::string m_model;
    Language m_language;
    Report* m_report = nullptr;
};

}   // namespace journalviewer
