// Every character page of the dictionary as a client gets it from a running
// service: well-formed GBK HTML that holds the character's readings and strokes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/HttpClients.h"
#include "content/pages/DictionaryData.h"
#include "content/pages/HtmlPage.h"
#include "knowledge/CharacterLookups.h"
#include "platform/GbkConversion.h"

namespace corvane {
namespace {

bool isVoidElement(const std::string& name)
{
    return name == "meta" || name == "br" || name == "hr" || name == "img" || name == "link" || name == "input";
}

// Empty when the page is well-formed: one doctype, every element closed in the
// order it was opened, no "<" or ">" outside a tag, nothing after </html>.
std::string malformation(const std::string& page)
{
    constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
    if (!page.starts_with(kDoctype)) return "no doctype";
    std::vector<std::string> open;
    std::size_t at = kDoctype.size();
    while (at < page.size()) {
        const std::size_t lt = page.find('<', at);
        const std::size_t stray = page.find('>', at);
        if (stray < lt) return "a '>' outside a tag at " + std::to_string(stray);
        if (lt == std::string::npos) break;
        const std::size_t gt = page.find('>', lt);
        if (gt == std::string::npos) return "an unclosed tag at " + std::to_string(lt);
        const std::string tag = page.substr(lt + 1, gt - lt - 1);
        if (tag.find('<') != std::string::npos) return "a '<' inside a tag at " + std::to_string(lt);
        const bool closing = tag.starts_with("/");
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" /", closing ? 1 : 0) - (closing ? 1 : 0));
        if (name.empty()) return "an empty tag at " + std::to_string(lt);
        if (closing) {
            if (open.empty() || open.back() != name) return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
            open.pop_back();
            if (open.empty() && page.find_first_not_of("\r\n", gt + 1) != std::string::npos) return "text after </html>";
        } else if (!isVoidElement(name)) {
            open.push_back(name);
        }
        at = gt + 1;
    }
    return open.empty() ? std::string() : "<" + open.back() + "> is never closed";
}

std::string paragraphAfter(const std::string& page, const std::string& start)
{
    const std::size_t at = page.find(start);
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</p>", at) - at);
}

TEST(DictionaryService, EveryCharacterPageIsWellFormedAndHoldsItsReadingsAndStrokes)
{
    setContentSiteFiles({});
    ContentService service;
    ASSERT_TRUE(service.start());
    auto connection = std::make_unique<testing::HttpConnection>(service.port());
    ASSERT_TRUE(connection->connected());

    int checked = 0;
    for (const DictionaryEntry& entry : dictionaryEntries()) {
        const std::string path = "/P20111229/html3/" + std::to_string(entry.page) + ".html";
        auto answer = connection->get(path);
        if (answer.status == 0) {
            // The service closes a connection left idle too long (a loaded machine can
            // pause the test that long); a client then opens a new one, as browsers do.
            connection = std::make_unique<testing::HttpConnection>(service.port());
            answer = connection->get(path);
        }
        ASSERT_EQ(answer.status, 200) << path;
        const std::string& page = answer.body;
        SCOPED_TRACE(path + " " + gbkToUtf8(std::string(entry.key)));
        ASSERT_TRUE(isValidGbk(page));
        ASSERT_EQ(malformation(page), "");
        if (!entry.key.empty()) {
            ASSERT_NE(page.find("<div class=\"char\">" + escapeHtml(entry.key) + "</div>"), std::string::npos);
        }

        // Readings with tone marks where Unihan gives them, else the program's own; "—" for a key without any.
        const std::string readings = paragraphAfter(page, "<p class=\"readings\">");
        ASSERT_FALSE(readings.empty());
        bool fromUnihan = false;
        std::vector<std::string> expected;
        for (std::string_view rest = entry.tonedReadings; !rest.empty();) {
            const std::size_t blank = rest.find(' ');
            expected.emplace_back(rest.substr(0, blank));
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        if (expected.empty()) expected = readingsOf(entry, fromUnihan);
        for (const std::string& reading : expected) ASSERT_NE(readings.find("<span>" + reading + "</span>"), std::string::npos) << reading;
        if (expected.empty()) {
            ASSERT_NE(readings.find(utf8ToGbk("—")), std::string::npos);
        }

        // Strokes: the program's own counts where it has them; every hanzi has both counts.
        const bool hanzi = entry.radical > 0;
        for (const auto& [label, count] : {std::pair{"简体笔画", simplifiedStrokes(entry.key)}, std::pair{"康熙笔画", kangxiStrokes(entry.key)}}) {
            const std::string row = "<th>" + utf8ToGbk(label) + "</th><td>";
            const std::size_t at = page.find(row);
            ASSERT_NE(at, std::string::npos) << label;
            const std::string value = page.substr(at + row.size(), page.find("</td>", at) - at - row.size());
            if (count > 0) {
                ASSERT_EQ(value, std::to_string(count)) << label;
            }
            if (hanzi) {
                ASSERT_GT(std::atoi(value.c_str()), 0) << label;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 21082);
}

}  // namespace
}  // namespace corvane
