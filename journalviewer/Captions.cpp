/*
 * Looks up a form's text in one constant table of UTF-8 strings. The caption's enum value is the
 * row, and a switch turns the language into the column; nothing is built or copied at run time.
 * The table and the Caption enum are tied together by order alone, so a caption added, removed or
 * moved in one has to be changed at the same place in the other, and kCaptionCount has to follow.
 */
#include "journalviewer/Captions.h"

#include <array>

namespace journalviewer {

namespace {

// Columns: English (and South Asia), Japanese, Chinese simplified, Chinese traditional, Korean.
using Row = std::array<const char*, 5>;
// Row n belongs to the enumerator of value n: PrintItem is 5, so its Korean text is row 5, column
// 4, "인쇄". Rows beyond kCaptionCount do not compile, but too few rows, or a row with too few
// texts, do and leave null pointers; a text without translation therefore needs its "" written
// out.
const std::array<Row, kCaptionCount> kCaptions = {{
    {"Electronic Journal", "電子ジャーナル", "电子日志", "電子日誌", "전자 저널"},
    {"Electronic Journal", "電子ジャーナル", "电子日志", "電子日誌", "전자 저널"},
    {"File", "ファイル(&F)", "文件", "檔案", "파일"},
    {"Export Text File...", "テキストファイルに出力(&S)...", "导出文本文件...", "輸出文字檔...", "텍스트 파일 내보내는 중…"},
    {"Export BMP File...", "ビットマップファイルに出力(&B)...", "导出 BMP 文件...", "輸出 BMP 檔...", "BMP 파일 내보내는 중…"},
    {"Print", "印刷(&P)", "打印", "列印", "인쇄"},
    {"Exit", "終了(&X)", "退出", "結束", "종료"},
    {"View", "表示(&V)", "查看", "檢視", "보기"},
    {"Refresh", "表示を更新(&R)", "刷新", "重新整理", "새로고침"},
    {"Language", "Language", "Language", "Language", "Language"},
    {"English", "English", "English", "English", "English"},
    {"Japanese", "Japanese", "Japanese", "Japanese", "Japanese"},
    {"ChineseSimplified", "ChineseSimplified", "ChineseSimplified", "ChineseSimplified", "ChineseSimplified"},
    {"ChineseTraditional", "ChineseTraditional", "ChineseTraditional", "ChineseTraditional", "ChineseTraditional"},
    {"Option...", "オプション設定(&O)...", "选项...", "選項...", "옵션..."},
    {"Report...", "レポート表示(&R)...", "报告...", "報告...", "보고서..."},
    {"Help", "ヘルプ(&H)", "帮助", "說明", "도움말"},
    {"About...", "バージョン情報(&A)...", "关于电子日志...", "關於電子日誌...", "전자 저널 정보..."},
    {"Date", "日付", "日期", "日期", "날짜"},
    {"Time", "時刻", "时间", "時間", "시간"},
    {"Coupon", "クーポン", "辑小票", "輯券", "쿠폰"},
    {"About Electronic Journal", "バージョン情報", "关于电子日志", "關於電子日誌", "전자 저널 정보"},
    {"Electronic Journal Ver.4.00", "電子ジャーナル Ver.4.00", "电子日志 Ver.4.00", "電子日誌 Ver.4.00", "전자 저널 Ver.4.00"},
    {"Report", "レポート表示", "报告", "報告", "보고서"},
    {"Export CSV File...", "CSVファイルに出力...", "导出 CSV 文件...", "匯出 CSV 檔案...", "CSV 파일 내보내는 중…"},
    {"Option", "オプション設定", "选项", "選項", "옵션"},
    {"Get setting information from printer and make a raster display ",
     "プリンターから設定値を吸出し、電子ジャーナルの画像表示を印刷結果と同じイメージにします。",
     "从打印机获取设置信息并制作与打印结果匹配的电子日志图片显示。",
     "從印表機獲得設定資訊并製作符合列印結果的電子日誌影像顯示。",
     "프린터에서 설정 정보를 가져와 인쇄 결과물과 동일하게 전자 저널의 이미지를 표시합니다."},
    {"of the e-journal an image same as a print result.", "", "", "", ""},
    {"Get setting information from printer.", "プリンターから設定値を吸出し", "从打印机获取设置信息", "從印表機獲得設定資訊",
     "프린터에서 설정 정보 가져오기"},
    {"Use UPOS RXK", "UPOS RXKを使用", "使用 UPOS RXK", "使用 UPOS RXK", "UPOS RXK 사용"},
    {"Change Folder...", "E/Jフォルダの変更...", "更改文件夹...", "更改文件夾...", "폴더 변경..."},
    {"Please select target folder for EJ.", "E/Jフォルダを選択してください。", "请选择EJ目标文件夹。", "請選擇EJ目標文件夾。",
     "EJ에 대한 대상 폴더를 선택하십시오."},
}};

size_t columnOf(UiLanguage language)
{
    // There is no default: a value outside the enum falls through to the English column as well.
    switch (language) {
    case UiLanguage::Japanese: return 1;
    case UiLanguage::ChineseSimplified: return 2;
    case UiLanguage::ChineseTraditional: return 3;
    case UiLanguage::Korean: return 4;
    case UiLanguage::English:
    case UiLanguage::SouthAsia: break;
    }
    return 0;
}

}   // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* caption(UiLanguage language, Caption which)
{
    // The unsigned cast turns a negative value into a huge one, so the single comparison below
    // catches both ends.
    const auto row = static_cast<size_t>(which);
    if (row >= kCaptions.size()) return "";
    return kCaptions[row][columnOf(language)];
}

}   // namespace journalviewer
