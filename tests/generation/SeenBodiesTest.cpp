#include <gtest/gtest.h>

#include <random>

#include "generation/SeenBodies.h"

using corvane::SeenBodies;

namespace {

// Feeds the same bodies to the indexed test and to the plain text search, and
// checks that they accept and reject exactly the same ones.
void expectSameAnswers(const std::vector<std::string>& bodies)
{
    SeenBodies indexed(SeenBodies::Test::Indexed), searched(SeenBodies::Test::TextSearch);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bool repeat = searched.contains(bodies[i]);
        ASSERT_EQ(indexed.contains(bodies[i]), repeat) << "body " << i;
        if (!repeat) {
            indexed.add(bodies[i]);
            searched.add(bodies[i]);
        }
    }
    EXPECT_EQ(indexed.text(), searched.text());
}

}  // namespace

TEST(SeenBodies, RejectsExactlyTheBodiesAlreadyAccepted)
{
    SeenBodies seen;
    EXPECT_FALSE(seen.contains("\xC3\xC0\xB4\xEF"));
    seen.add("\xC3\xC0\xB4\xEF");  // 美达
    seen.add("\xB4\xEF\xC3\xC0");  // 达美
    EXPECT_TRUE(seen.contains("\xC3\xC0\xB4\xEF"));
    EXPECT_TRUE(seen.contains("\xB4\xEF\xC3\xC0"));
    EXPECT_FALSE(seen.contains("\xC0\xB4"));  // straddles two characters
    EXPECT_EQ(seen.text(), "\xC3\xC0\xB4\xEF\r\n\xB4\xEF\xC3\xC0\r\n");
    seen.clear();
    EXPECT_FALSE(seen.contains("\xC3\xC0\xB4\xEF"));
}

TEST(SeenBodies, AgreesWithTheTextSearchOnAwkwardBodies)
{
    // Bodies of mixed lengths, single-byte characters, breaks and lone lead bytes,
    // where a search can find a body inside or across records.
    expectSameAnswers({"\xC3\xC0\xB4\xEF", "\xB4\xEF", "\xC3\xC0\xB4\xEF", "_\xB4\xEF", "\xB4\xEF"});
    expectSameAnswers({"a\xC3", "\xC3", "a\xC3", "\r", "", "\n", ""});
    expectSameAnswers({"", "", "\xC3\xC0", ""});
    expectSameAnswers({"\xC3\xC0\r\n\xB4\xEF", "\xB4\xEF", "\xC3\xC0"});

    std::mt19937 engine(7);
    const std::vector<std::string> pieces = {"\xC3\xC0", "\xB4\xEF", "_", "a", "\r", "\n", "\xC3", "\xEF\xC3"};
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> bodies;
        for (int b = 0; b < 30; ++b) {
            std::string body;
            int length = static_cast<int>(engine() % 4);
            for (int p = 0; p < length; ++p) body += pieces[engine() % pieces.size()];
            bodies.push_back(body);
        }
        expectSameAnswers(bodies);
        if (HasFatalFailure()) return;
    }
}

TEST(SeenBodies, KeepsEveryBodyOfALargeRun)
{
    std::vector<std::string> bodies;
    for (int i = 0; i < 40000; ++i) {
        std::string body(6, '\0');
        for (int k = 0; k < 3; ++k) {
            int code = (i * 7 + k * 13) % 94;
            body[2 * k] = static_cast<char>(0xB0 + (i >> (k * 4)) % 16);
            body[2 * k + 1] = static_cast<char>(0xA1 + code);
        }
        bodies.push_back(body);
    }
    SeenBodies seen;
    std::size_t added = 0;
    for (const auto& body : bodies) {
        if (!seen.contains(body)) {
            seen.add(body);
            ++added;
        }
    }
    for (const auto& body : bodies) ASSERT_TRUE(seen.contains(body));
    EXPECT_EQ(seen.text().size(), added * 8);
}
