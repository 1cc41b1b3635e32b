#include "online/PageAddresses.h"

#include "online/ContentBase.h"

namespace corvane {
namespace {

// Path segment of the server's current content build.
constexpr std::string_view kBuildMarker = "P20111229";

std::string underBuildMarker(std::string_view rest)
{
    std::string address = contentBase();
    address += kBuildMarker;
    address += rest;
    return address;
}

}  // namespace

std::string dictionaryPageAddress(std::string_view page)
{
    std::string address = underBuildMarker("/html3/");
    address += page;
    address += ".html";
    return address;
}

std::string dictionaryPinyinIndexAddress() { return underBuildMarker("/html2/"); }

std::string dictionaryRadicalIndexAddress() { return underBuildMarker("/html/"); }

std::string historyOfTodayKey(int month, int day)
{
    return std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::string historyOfTodayAddress(int month, int day)
{
    return contentBase() + "today/index.asp?key=" + percentEncode(historyOfTodayKey(month, day));
}

std::string auspiciousDaysAddress() { return underBuildMarker("/j2011.htm"); }

std::string perpetualCalendarAddress() { return contentBase() + "wnl2/index.html"; }

std::string documentsListAddress() { return underBuildMarker("/doc/list.asp"); }


}  // namespace corvane
