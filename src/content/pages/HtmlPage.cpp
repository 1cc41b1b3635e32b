#include "content/pages/HtmlPage.h"

namespace corvane {
namespace {

constexpr std::string_view kSharedStyle =
    "body{font-family:\"SimSun\",\"Noto Sans CJK SC\",sans-serif;font-size:14px;margin:12px 18px;color:#222}"
    "h1{font-size:20px;color:#8b0000}h2{font-size:16px;color:#8b0000;border-bottom:1px solid #d9c3a0}"
    "a{color:#1a4f9c;text-decoration:none}a:hover{text-decoration:underline}"
    "table{border-collapse:collapse}th,td{border:1px solid #d9c3a0;padding:4px 8px;vertical-align:top}"
    "th{background:#f6efe2;text-align:left;font-weight:normal;white-space:nowrap}"
    ".nav{margin:6px 0 12px}.note{color:#666;font-size:12px}";

bool isGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool isGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

void appendEscapedHtml(std::string& page, std::string_view gbk)
{
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte >= 0x80) {
            if (isGbkLead(byte) && i + 1 < gbk.size() && isGbkTrail(static_cast<unsigned char>(gbk[i + 1]))) {
                page.append(gbk.substr(i, 2));
                ++i;
            } else {
                page += '?';
            }
            continue;
        }
        switch (byte) {
        case '&': page += "&amp;"; break;
        case '<': page += "&lt;"; break;
        case '>': page += "&gt;"; break;
        case '"': page += "&quot;"; break;
        case '\'': page += "&#39;"; break;
        case '\t': case '\r': case '\n': page += static_cast<char>(byte); break;
        default: page += (byte < 0x20 || byte == 0x7F) ? '?' : static_cast<char>(byte);
        }
    }
}

std::string escapeHtml(std::string_view gbk)
{
    std::string escaped;
    escaped.reserve(gbk.size());
    appendEscapedHtml(escaped, gbk);
    return escaped;
}

std::string pageStart(std::string_view title, std::string_view extraStyle)
{
    std::string page;
    page.reserve(4096);
    page += "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n<title>";
    appendEscapedHtml(page, title);
    page += "</title>\n<style>";
    page += kSharedStyle;
    page += extraStyle;
    page += "</style></head>\n<body>\n";
    return page;
}

void appendPageEnd(std::string& page) { page += "</body></html>\n"; }

std::string noticePage(std::string_view title, std::string_view message, std::string_view detail)
{
    std::string page = pageStart(title);
    page += "<h1>";
    appendEscapedHtml(page, title);
    page += "</h1>\n<p>";
    appendEscapedHtml(page, message);
    if (!detail.empty()) {
        page += "<br>\n<code>";
        appendEscapedHtml(page, detail);
        page += "</code>";
    }
    page += "</p>\n";
    appendPageEnd(page);
    return page;
}

void appendNumber(std::string& page, long long value) { page += std::to_string(value); }

}  // namespace corvane
