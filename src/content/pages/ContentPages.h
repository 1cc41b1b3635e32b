#pragma once
// The pages of the content service that are built from the program's own tables
// and calendar: the character dictionary, the almanac pages and the company
// documents. Each builder is a pure function returning the page as GBK bytes
// (HTML declaring charset=gb2312); std::nullopt means there is no such page (404).
// Every text taken from a request is HTML-escaped; odd requests get a short page
// that says what was wrong. All builders are thread-safe.

#include <optional>
#include <string>
#include <string_view>

#include "balance/ChineseCalendar.h"

namespace corvane {

// P20111229/html3/<page>.html: the page of the DictionaryIndex row with that page
// number; nullopt when no row has it.
std::optional<std::string> dictionaryCharacterPage(int pageNumber);
// The same for the file name part of the URL ("13280.html"); nullopt for
// anything but decimal digits followed by ".html".
std::optional<std::string> dictionaryCharacterPageForFile(std::string_view fileName);

// P20111229/html2/<file>: the index by pinyin. The start page ("", "index.html"
// or "index.htm") lists every syllable under its initial; "py-<initial>.html"
// holds the characters of one initial by syllable, the common ones first;
// "other.html" the rows without a reading. nullopt for any other file.
std::optional<std::string> dictionaryPinyinIndexPage(std::string_view file);
// P20111229/html/<file>: the index by Kangxi radical. The start page holds the
// radical table under stroke counts; "r<number>.html" the characters of one
// radical by strokes outside it; "other.html" the rows without a radical.
std::optional<std::string> dictionaryRadicalIndexPage(std::string_view file);

// today/index.asp?key=M月D日: festivals and memorial days of that month and day;
// for `today`'s year also the weekday, lunar date, pillars, solar term and the
// festivals that move with the year. The key is the percent-decoded query value,
// GBK or UTF-8 ("月" and "日" as the web view sent them). Any other key gets a
// page saying the date was not understood.
std::string todayPage(std::string_view key, const CalendarDate& today);

// P20111229/j2011.htm: the days from `today` to the day before the same date a
// year later whose 宜 holds 开市 and whose 忌 does not.
std::string auspiciousDaysPage(const CalendarDate& today);

// wnl2/index.html?y=..&m=..: the month grid of a perpetual calendar for
// 1901-01 .. 2048-12; nullopt outside that range.
std::optional<std::string> calendarMonthPage(int year, int month, const CalendarDate& today);
// The same from the query values as received: both absent shows today's month
// (or the nearest covered one); a malformed or out-of-range value gets a page
// saying so.
std::string calendarPageForQuery(std::optional<std::string_view> year, std::optional<std::string_view> month,
                                 const CalendarDate& today);

// P20111229/doc/list.asp: the common company registration documents.
std::string documentsPage();

}  // namespace corvane
