#pragma once
// Handlers that put the page builders behind the service's addresses.

#include "content/ContentRequest.h"

namespace corvane {

ContentAnswer dictionaryCharacterAnswer(const ContentRequest& request);  // P20111229/html3/<page>.html
ContentAnswer dictionaryPinyinIndexAnswer(const ContentRequest& request);  // P20111229/html2/ and its pages
ContentAnswer dictionaryRadicalIndexAnswer(const ContentRequest& request);  // P20111229/html/ and its pages
ContentAnswer todayAnswer(const ContentRequest& request);  // today/index.asp?key=M月D日
ContentAnswer auspiciousDaysAnswer(const ContentRequest& request);  // P20111229/j2011.htm
ContentAnswer calendarMonthAnswer(const ContentRequest& request);  // wnl2/index.html?y=&m=
ContentAnswer documentsAnswer(const ContentRequest& request);  // P20111229/doc/list.asp
ContentAnswer duplicateQueryAnswer(const ContentRequest& request);  // P20111229/companyname_gs/list.asp?key=
ContentAnswer registryStateAnswer(const ContentRequest& request);   // P20111229/companyname_gs/registry.asp
ContentAnswer aboutAnswer(const ContentRequest& request);  // P20111229/about.htm
ContentAnswer articleAnswer(const ContentRequest& request);  // P20111229/page_Gs/<file>.htm, also page_gs/
ContentAnswer folderArticleAnswer(const ContentRequest& request);  // P20111229/qtzs/<file>.htm

}  // namespace corvane
