#pragma once
// The almanac entries: each opens one content-server page in a page window.
// Dates and the year come from the system clock when the entry is chosen.

#include <QDate>

class QWidget;

namespace corvane {

class PageWindow;

// "历史上的今天": titled 历史上的今天M月D日, the day's page under the key M月D日.
PageWindow* openHistoryOfToday(QWidget* parent = nullptr, QDate today = QDate::currentDate());
// "黄道吉日": the auspicious days for opening a business.
PageWindow* openAuspiciousDays(QWidget* parent = nullptr);
// "万年历": the perpetual calendar.
PageWindow* openPerpetualCalendar(QWidget* parent = nullptr);
// "开张吉日" (toolbar): the auspicious days under the title of the current year.
PageWindow* openOpeningDays(QWidget* parent = nullptr, QDate today = QDate::currentDate());

}  // namespace corvane
