#pragma once
// Small pieces every content page is built from. Pages are GBK bytes declaring
// charset=gb2312 (browsers read that label as GBK, so GBK-only characters show).

#include <string>
#include <string_view>

namespace corvane {

// Appends text as HTML character data or attribute value: & < > " ' become
// entities; a byte that starts no valid GBK character, and every control byte
// but tab, CR and LF, becomes "?" so that odd input can neither break the markup
// nor swallow the character after it.
void appendEscapedHtml(std::string& page, std::string_view gbk);
std::string escapeHtml(std::string_view gbk);

// Everything up to and including <body>: doctype, the charset declaration, the
// escaped title and the shared style sheet plus `extraStyle` (trusted CSS).
std::string pageStart(std::string_view title, std::string_view extraStyle = {});
// Closes what pageStart opened.
void appendPageEnd(std::string& page);

// A short page that says what went wrong with a request (odd key, date outside
// the calendar); `detail` is escaped.
std::string noticePage(std::string_view title, std::string_view message, std::string_view detail = {});

void appendNumber(std::string& page, long long value);

}  // namespace corvane
