#pragma once
// Addresses of the content server's pages that the web windows show, each built
// on contentBase(). Every value put into an address is percent-encoded GBK.

#include <string>
#include <string_view>

#include "text/PercentEncoding.h"

namespace corvane {

// contentBase() + "P20111229" + "/html3/" + page + ".html".
std::string dictionaryPageAddress(std::string_view page);
// The dictionary's index by pinyin (its start page) and by radical.
std::string dictionaryPinyinIndexAddress();
std::string dictionaryRadicalIndexAddress();

// "today/index.asp?key=" + M月D日, month and day without leading zeros.
std::string historyOfTodayAddress(int month, int day);
// The key itself, GBK: 9月5日.
std::string historyOfTodayKey(int month, int day);
// The auspicious days for opening a business; the perpetual calendar.
std::string auspiciousDaysAddress();
std::string perpetualCalendarAddress();
// The list of common company documents.
std::string documentsListAddress();


}  // namespace corvane
