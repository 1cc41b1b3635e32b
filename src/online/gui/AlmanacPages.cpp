/*
 * Each entry builds a window title and hands it with a content-server address to openPage. The
 * history entry keys both the title and the address by today's month and day.
 */
#include "online/gui/AlmanacPages.h"

#include "online/PageAddresses.h"
#include "online/gui/PageWindow.h"

namespace corvane {
namespace {

constexpr std::string_view kHistoryOfToday = "历史上的今天";
constexpr std::string_view kAuspiciousDays = "黄道吉日";
constexpr std::string_view kPerpetualCalendar = "万年历";
constexpr std::string_view kOpeningDaysAfterYear = "年新公司开张,选个吉日,图个好兆头!";

}  // namespace

PageWindow* openHistoryOfToday(QWidget* parent, QDate today)
{
    const std::string title = std::string(kHistoryOfToday) + historyOfTodayKey(today.month(), today.day());
    return openPage(title, historyOfTodayAddress(today.month(), today.day()), parent);
}

PageWindow* openAuspiciousDays(QWidget* parent) { return openPage(kAuspiciousDays, auspiciousDaysAddress(), parent); }

PageWindow* openPerpetualCalendar(QWidget* parent)
{
    return openPage(kPerpetualCalendar, perpetualCalendarAddress(), parent);
}

PageWindow* openOpeningDays(QWidget* parent, QDate today)
{
    // This reuses the auspicious-days address; only the title differs, and the title starts with
    // the four-digit year.
    return openPage(std::to_string(today.year()) + std::string(kOpeningDaysAfterYear), auspiciousDaysAddress(), parent);
}

}  // namespace corvane
