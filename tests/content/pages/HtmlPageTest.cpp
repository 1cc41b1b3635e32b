#include <gtest/gtest.h>

#include "content/pages/ContentPages.h"
#include "content/pages/HtmlPage.h"
#include "platform/GbkConversion.h"

using namespace corvane;

TEST(HtmlPage, EscapesMarkupAndReplacesBytesThatAreNoGbkCharacter)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"a&b \"c\"", "a&amp;b &quot;c&quot;"},
        {utf8ToGbk("上海明星"), utf8ToGbk("上海明星")},
        // 東 ends in the byte of "|": a GBK character stays whole.
        {utf8ToGbk("東|"), utf8ToGbk("東|")},
        // A lead byte followed by "<" would swallow it in a lenient decoder.
        {std::string("\x81<b>"), "?&lt;b&gt;"},
        {std::string("x\x80y\xFFz"), "x?y?z"},
        {std::string("end\xB0"), "end?"},
        {std::string("nul\0byte\x01", 9), "nul?byte?"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeHtml(c.input), c.expected) << c.input;
}

TEST(HtmlPage, PagesDeclareGb2312AndEscapeTheirTitle)
{
    std::string page = noticePage("<t>", "message", "<detail>");
    EXPECT_NE(page.find("charset=gb2312"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;t&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("&lt;detail&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<detail>"), std::string::npos);
}

TEST(DocumentsPage, NamesTheDocumentsAndWhereTheirFormsArePublished)
{
    std::string page = gbkToUtf8(documentsPage());
    for (const char* expected : {"charset=gb2312", "企业名称", "公司登记（备案）申请书", "公司章程", "住所",
                                 "https://www.samr.gov.cn", "市场监督管理"}) {
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    }
    EXPECT_TRUE(isValidGbk(documentsPage()));
}
