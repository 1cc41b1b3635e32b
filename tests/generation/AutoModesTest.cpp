/*
 * Tests the automatic generation modes, AutoOne and AutoTwo, and the helpers they draw with:
 * drawDistinct, overlayFixedChars, drawWords and buildPairPool. ScriptedRandom replays fixed
 * indices and records the range of each draw in counts, while SeededRandom makes a whole run
 * repeat for one seed. RecordingFrontEnd collects the rows, captions, bar positions and events
 * that a run reports. Pools and fixed characters are converted from UTF-8 literals to GBK with
 * gbk(). Results are compared as UTF-8, three bytes per character, which is why sizes are checked
 * as multiples of 3.
 */
#include <gtest/gtest.h>

#include <set>

#include "generation/AutoModes.h"
#include "generation/GenerationTestSupport.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// splitCharacters returns views, so the string passed in must outlive the result; a temporary is
// only usable within the same full expression.
std::vector<std::string_view> charactersOf(const std::string& gbkText) { return splitCharacters(gbkText); }

// Pools of the tests, kept alive beside the views that point into them.
struct TestPools {
    // The four strings must be declared before pools, because members are initialised in
    // declaration order and pools is built from views into them.
    std::string shortPool, longPool, words, lead;
    GeneratorPools pools;
    // The words and lead pools default to six characters and one character, for tests that do not
    // use them.
    TestPools(std::string_view shortUtf8, std::string_view longUtf8, std::string_view wordsUtf8 = "华信科达瑞通",
              std::string_view leadUtf8 = "美")
        : shortPool(gbk(shortUtf8)), longPool(gbk(longUtf8)), words(gbk(wordsUtf8)), lead(gbk(leadUtf8)),
          pools{shortPool, longPool, words, lead}
    {
    }
};

// Any mode other than AutoOne is run as AutoTwo. The request is taken by value so that it can be
// moved into the run, and the result is every body the front end recorded.
std::vector<std::string> runMode(GenerationMode mode, GenerationRequest request, const GeneratorPools& pools,
                                 RecordingFrontEnd& frontEnd, RandomSource& random)
{
    GenerationRun run(std::move(request), frontEnd, random, pools);
    RunOutcome outcome = mode == GenerationMode::AutoOne ? runAutoOne(run) : runAutoTwo(run);
    EXPECT_EQ(outcome, RunOutcome::Finished);
    return frontEnd.bodies();
}

}  // namespace

// Trace of the first script over 华信达天: index 1 takes 信 and leaves 华达天, index 1 takes 达 and leaves
// 华天, and index 1 takes 天. Trace of the second script: 3 takes 天, 0 takes 华 from 华信达, and 1 takes
// 达 from 信达.
TEST(DrawDistinct, TakesEachEntryAtMostOnceInTheOrderDrawn)
{
    const std::string pool = gbk("华信达天");
    const auto entries = charactersOf(pool);
    // Index 1 three times: each pick comes from what is left after removing the earlier ones.
    ScriptedRandom again({1, 1, 1});
    EXPECT_EQ(utf8(drawDistinct(entries, 3, again)), "信达天");
    EXPECT_EQ(again.counts, (std::vector<std::size_t>{4, 3, 2}));
    ScriptedRandom ends({3, 0, 1});
    EXPECT_EQ(utf8(drawDistinct(entries, 3, ends)), "天华达");
    ScriptedRandom any;
    // Two entries asked for three: the draw stops after two, so the result is 6 UTF-8 bytes.
    EXPECT_EQ(utf8(drawDistinct(charactersOf(gbk("华信")), 3, any)).size(), 6u);  // two entries: stops early
    EXPECT_EQ(drawDistinct({}, 2, any), "");
}

TEST(FixedChars, OverlayTheirPositionsInOrder)
{
    std::array<std::string, 4> fixed{};
    fixed[1] = gbk("天");
    EXPECT_EQ(utf8(overlayFixedChars(gbk("华信达"), fixed, 3)), "华天达");
    fixed = {gbk("华美"), "", "", ""};
    // The two-character entry 华美 replaces the single character 金, so the text grows from two
    // characters to three.
    EXPECT_EQ(utf8(overlayFixedChars(gbk("金信"), fixed, 2)), "华美信");
    // Positions stay at bytes 1, 3, 5, 7 of the text as it has become.
    fixed = {gbk("华美"), gbk("天"), "", ""};
    // Box 0 turns the text into 华美信达. Box 1 then replaces the second character of that new text,
    // which is 美, with 天.
    EXPECT_EQ(utf8(overlayFixedChars(gbk("金信达"), fixed, 3)), "华天信达");
    fixed = {"", "", gbk("天"), ""};
    EXPECT_EQ(utf8(overlayFixedChars(gbk("金信"), fixed, 2)), "金信");  // k beyond the length: ignored
    // With length 3, position 2 exists, so 达 is replaced by 天.
    EXPECT_EQ(utf8(overlayFixedChars(gbk("金信达"), fixed, 3)), "金信天");
    fixed = {gbk("美"), "", "", ""};
    EXPECT_EQ(utf8(overlayFixedChars(gbk("美信"), fixed, 2)), "美信");
}

// Length 2 draws only from the three-character short pool, and the distinct draws yield all 6
// ordered pairs. Lengths 3 and 4 draw from the long pool, while fixed box 2 keeps its character in
// place.
TEST(AutoOne, DrawsFromThePoolOfTheLengthAndHonoursFixedChars)
{
    TestPools test("甲乙丙", "子丑寅卯辰巳午未申酉戌亥");
    const std::set<std::string> shortChars = {"甲", "乙", "丙"};
    {
        RecordingFrontEnd frontEnd;
        SeededRandom random(3);
        auto bodies = runMode(GenerationMode::AutoOne, requestFor(GenerationMode::AutoOne, 2), test.pools, frontEnd, random);
        EXPECT_EQ(bodies.size(), 6u) << "3 characters give every one of the 3 x 2 ordered pairs";
        for (const auto& body : bodies) EXPECT_TRUE(shortChars.count(body.substr(0, 3)) && shortChars.count(body.substr(3)));
        // The run reports 201 captions. The one before the last reads %100.
        EXPECT_EQ(frontEnd.captions.size(), 201u);
        EXPECT_EQ(frontEnd.captions[199], "%100");
    }
    for (int length : {3, 4}) {
        RecordingFrontEnd frontEnd;
        SeededRandom random(4);
        GenerationRequest request = requestFor(GenerationMode::AutoOne, length);
        // Box 2 is the third character, which is UTF-8 bytes 6 to 8 of each body.
        request.fixedChars[2] = gbk("天");
        auto bodies = runMode(GenerationMode::AutoOne, request, test.pools, frontEnd, random);
        ASSERT_FALSE(bodies.empty());
        for (const auto& body : bodies) {
            EXPECT_EQ(body.size(), static_cast<std::size_t>(3 * length));
            EXPECT_EQ(body.substr(6, 3), "天");
            // No first character comes from the short pool, which shows that lengths 3 and 4 use
            // the long pool.
            EXPECT_FALSE(shortChars.count(body.substr(0, 3)));
        }
    }
}

// Limits of AutoOne. With every box filled, and with a pool of one repeated character, each
// attempt yields the same body and still only one row appears. Two entries for three characters
// yield two-character bodies in both orders.
TEST(AutoOne, SmallPoolsAndFullFixedBoxesGiveFewRows)
{
    struct Case {
        const char* name;
        std::string pool;
        int length;
        std::array<std::string, 4> fixed;
        std::vector<std::string> expectedBodies;  // empty: only the size is checked
        std::size_t expectedRows;
    };
    const std::vector<Case> cases = {
        {"every box filled", "子丑寅卯辰巳", 4, {"甲", "乙", "丙", "丁"}, {"甲乙丙丁"}, 1},
        {"one character repeated", "子子子子子", 3, {}, {"子子子"}, 1},
        {"two entries for three characters", "子丑", 3, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPools test("甲乙", c.pool);
        GenerationRequest request = requestFor(GenerationMode::AutoOne, c.length);
        // The cases hold UTF-8 text. An empty box stays empty after conversion.
        for (int k = 0; k < 4; ++k) request.fixedChars[k] = gbk(c.fixed[k]);
        RecordingFrontEnd frontEnd;
        SeededRandom random(5);
        auto bodies = runMode(GenerationMode::AutoOne, request, test.pools, frontEnd, random);
        EXPECT_EQ(bodies.size(), c.expectedRows);
        if (!c.expectedBodies.empty()) {
            EXPECT_EQ(bodies, c.expectedBodies);
        }
        // The name is compared by pointer. This works because c refers into cases, so the third
        // case shares the pointer of cases[2].name. Only that case has bodies of 6 bytes, the two
        // characters it could draw.
        for (const auto& body : bodies) EXPECT_EQ(body.size(), c.name == cases[2].name ? 6u : 3u * c.length);
    }
}

// Two runs with the same seed must give the same rows, and a different seed must differ. The
// built-in pools give more than 1900 rows for length 3.
TEST(AutoOne, ASeedGivesTheSameRunAgain)
{
    auto bodiesFor = [](std::uint64_t seed) {
        RecordingFrontEnd frontEnd;
        SeededRandom random(seed);
        return runMode(GenerationMode::AutoOne, requestFor(GenerationMode::AutoOne, 3), builtInPools(), frontEnd, random);
    };
    auto first = bodiesFor(42);
    EXPECT_GT(first.size(), 1900u);
    EXPECT_EQ(first, bodiesFor(42));
    EXPECT_NE(first, bodiesFor(43));
}

// With both pools empty, the run still finishes and reports its end event, but adds no rows.
TEST(AutoOne, AnEmptyPoolEndsTheRunWithoutRows)
{
    TestPools test("", "");
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    EXPECT_TRUE(runMode(GenerationMode::AutoOne, requestFor(GenerationMode::AutoOne, 2), test.pools, frontEnd, random).empty());
    EXPECT_EQ(frontEnd.events.back(), "ended");
}

// The front end raises the shared flag while adding the fifth row. The run must check the flag
// before it adds another row. It returns Stopped, and the end event is not sent.
TEST(AutoOne, AStopEndsTheRunBetweenAttempts)
{
    struct StoppingFrontEnd : RecordingFrontEnd {
        std::atomic<bool>* cancel = nullptr;
        void rowAdded(CandidateName&& row) override
        {
            RecordingFrontEnd::rowAdded(std::move(row));
            if (rows.size() == 5) cancel->store(true);
        }
    };
    std::atomic<bool> cancel{false};
    StoppingFrontEnd frontEnd;
    frontEnd.cancel = &cancel;
    SeededRandom random(1);
    GenerationRun run(requestFor(GenerationMode::AutoOne, 2), frontEnd, random);
    run.cancel = &cancel;
    EXPECT_EQ(runAutoOne(run), RunOutcome::Stopped);
    EXPECT_EQ(frontEnd.rows.size(), 5u);
    EXPECT_NE(frontEnd.events.back(), "ended");
}

// splitUnits turns the six characters into three two-character words, as the range of 3 in the
// four-character case shows. Length 2 takes one word. Length 3 takes a lead character and then a
// word. Length 4 takes two different words.
TEST(DrawWords, BuildsBodiesOfTwoThreeAndFourCharacters)
{
    const std::string words = gbk("华信科达瑞通");
    const auto units = splitUnits(words);
    const std::string lead = gbk("梦美");
    const auto leads = charactersOf(lead);
    ScriptedRandom two({2});
    EXPECT_EQ(utf8(drawWords(units, 2, leads, two)), "瑞通");
    ScriptedRandom three({1, 1});  // lead character first, then the word
    EXPECT_EQ(utf8(drawWords(units, 3, leads, three)), "美科达");
    ScriptedRandom four({0, 0});  // the second draw cannot take the first entry again
    EXPECT_EQ(utf8(drawWords(units, 4, leads, four)), "华信科达");
    EXPECT_EQ(four.counts, (std::vector<std::size_t>{3, 2}));
    ScriptedRandom single;
    // A pool with only one word cannot give two words, so length 4 yields only 华信.
    EXPECT_EQ(utf8(drawWords(splitUnits(gbk("华信")), 4, leads, single)), "华信");
}

// AutoTwo at length 2. The three words come first and the random pairs follow, so no word shows up
// again later in the run. A filled fixed box does not set fixedBoxesWritten.
TEST(AutoTwo, TwoCharacterRunsStartWithWordsThenUseRandomPairs)
{
    TestPools test("甲", "子丑寅卯辰巳午未申酉戌亥", "华信科达瑞通");
    const std::set<std::string> words = {"华信", "科达", "瑞通"};
    RecordingFrontEnd frontEnd;
    SeededRandom random(9);
    GenerationRequest request = requestFor(GenerationMode::AutoTwo, 2);
    request.fixedChars[0] = gbk("a 天");
    auto bodies = runMode(GenerationMode::AutoTwo, request, test.pools, frontEnd, random);
    ASSERT_GT(bodies.size(), 3u);
    EXPECT_EQ(bodies.size(), frontEnd.rows.size());
    std::size_t wordRows = 0;
    while (wordRows < bodies.size() && words.count(bodies[wordRows])) ++wordRows;
    EXPECT_EQ(wordRows, 3u) << "all three words within the first 30 attempts, before any pair";
    for (std::size_t i = wordRows; i < bodies.size(); ++i) EXPECT_FALSE(words.count(bodies[i]));
    EXPECT_FALSE(frontEnd.fixedBoxesWritten);
    // The bar runs once through the pair pool (500 steps), then through the 450 attempts.
    EXPECT_EQ(frontEnd.positions.size(), 500u + 1u + 450u);
    EXPECT_EQ(frontEnd.captions.size(), 45u + 1u);
}

// Longer AutoTwo runs report 30 captions plus one. The trailing partial unit in the word pool adds
// no word. Length 3 pairs 2 leads with 3 words, and length 4 orders 3 distinct words in pairs, so
// each gives 6 rows that end in a word.
TEST(AutoTwo, LongerRunsMakeThreeHundredAttemptsFromTheWordPool)
{
    for (int length : {3, 4}) {
        TestPools test("甲", "子丑", "华信科达瑞通\xE7\x91\x9E", "梦美");  // a trailing half unit
        RecordingFrontEnd frontEnd;
        SeededRandom random(11);
        auto bodies = runMode(GenerationMode::AutoTwo, requestFor(GenerationMode::AutoTwo, length), test.pools, frontEnd,
                              random);
        EXPECT_EQ(frontEnd.captions.size(), 30u + 1u);
        EXPECT_EQ(bodies.size(), 6u) << "2 leads x 3 words, or 3 x 2 ordered word pairs";
        const std::set<std::string> words = {"华信", "科达", "瑞通"};
        for (const auto& body : bodies) {
            ASSERT_EQ(body.size(), 3u * length);
            EXPECT_TRUE(words.count(body.substr(body.size() - 6))) << body;
            // The start is one character (3 bytes) for length 3 and one word (6 bytes) for length
            // 4.
            std::string start = body.substr(0, length == 4 ? 6 : 3);
            EXPECT_TRUE(length == 4 ? words.count(start) == 1 : (start == "梦" || start == "美")) << body;
        }
    }
    // With a single word in the pool, length 4 cannot take a second word. The one row holds only
    // that word.
    TestPools single("甲", "子丑", "华信");
    RecordingFrontEnd frontEnd;
    SeededRandom random(1);
    EXPECT_EQ(runMode(GenerationMode::AutoTwo, requestFor(GenerationMode::AutoTwo, 4), single.pools, frontEnd, random),
              (std::vector<std::string>{"华信"}));
}

// 500 pairs of two GBK characters make 2000 bytes. Only 子 and 丑 appear, and each of the four
// ordered pairs turns up somewhere. Building the pool moves the bar 500 times, from 0 to 100.
TEST(AutoTwo, PairPoolHasFiveHundredPairsOfLongPoolCharacters)
{
    TestPools test("甲", "子丑");
    RecordingFrontEnd frontEnd;
    SeededRandom random(2);
    GenerationRun run(requestFor(GenerationMode::AutoTwo, 2), frontEnd, random, test.pools);
    std::string pairs = buildPairPool(run);
    ASSERT_EQ(pairs.size(), 2000u);
    EXPECT_EQ(utf8(pairs).find_first_not_of("子丑"), std::string::npos);
    for (const std::string pair : {"子子", "子丑", "丑子", "丑丑"}) EXPECT_NE(utf8(pairs).find(pair), std::string::npos);
    EXPECT_EQ(frontEnd.positions.size(), 500u);
    EXPECT_EQ(frontEnd.positions.front(), 0);
    EXPECT_EQ(frontEnd.positions.back(), 100);
}
