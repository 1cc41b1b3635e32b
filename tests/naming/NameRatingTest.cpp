#include <gtest/gtest.h>

#include <random>
#include <string>

#include "naming/NameRating.h"
#include "platform/GbkConversion.h"

using namespace corvane;

namespace {

std::string gbk(const std::string& utf8) { return utf8ToGbk(utf8); }

const std::string kPrefix = "苏州";
const std::string kSuffix = "软件有限公司";

NameRating rate(const std::string& body, const std::string& prefix = kPrefix, const std::string& suffix = kSuffix)
{
    return rateName(gbk(prefix), gbk(body), gbk(suffix));
}

// The findings of one kind, their reasons in UTF-8.
std::vector<const RatingFinding*> findingsOf(const NameRating& rating, RatingFindingKind kind)
{
    std::vector<const RatingFinding*> found;
    for (const RatingFinding& finding : rating.findings) {
        if (finding.kind == kind) found.push_back(&finding);
    }
    return found;
}

std::string reasons(const NameRating& rating)
{
    std::string text;
    for (const RatingFinding& finding : rating.findings) text += gbkToUtf8(finding.reason) + "\n";
    return text;
}

}  // namespace

// Homophones are found through every reading of each character, with and
// without tones, and across the prefix and the suffix; each names its word.
TEST(NameRating, HomophonesNameTheWordTheyAreHeardAs)
{
    const struct {
        std::string prefix, body, suffix;
        std::string word;
        FindingWeight weight;
        bool tonesMatch;
        std::string reason;
    } cases[] = {
        {kPrefix, "范统", kSuffix, "饭桶", FindingWeight::Hard, true, "谐音'饭桶'，属辱骂"},
        {kPrefix, "倒闭", kSuffix, "倒闭", FindingWeight::Hard, true, "含不祥词语'倒闭'，属失败与亏损"},
        // 道 is dào, 倒闭 dǎo bì: heard all the same.
        {kPrefix, "道碧", kSuffix, "倒闭", FindingWeight::Soft, false, "谐音'倒闭'（声调不同），属失败与亏损"},
        // 和 read huò, its rarer reading.
        {kPrefix, "见和", kSuffix, "贱货", FindingWeight::Soft, true, "谐音'贱货'（按多音字的另一读音），属辱骂"},
        // 德阳 + 伟达 is read ... yáng wěi ...
        {"德阳", "伟达", kSuffix, "阳痿", FindingWeight::Hard, true, "与前缀连读谐音'阳痿'，属粗俗"},
        // 美拜 + 家具有限公司 is read ... bài jiā ...
        {kPrefix, "美拜", "家具有限公司", "败家", FindingWeight::Hard, true, "与后缀连读谐音'败家'，属失败与亏损"},
        {kPrefix, "坚御", kSuffix, "监狱", FindingWeight::Hard, true, "谐音'监狱'，属生意忌讳"},
    };
    for (const auto& c : cases) {
        const NameRating rating = rate(c.body, c.prefix, c.suffix);
        const auto found = findingsOf(rating, RatingFindingKind::Homophone);
        ASSERT_EQ(found.size(), 1u) << c.body << "\n" << reasons(rating);
        EXPECT_EQ(gbkToUtf8(found[0]->word), c.word) << c.body;
        EXPECT_EQ(found[0]->weight, c.weight) << c.body;
        EXPECT_EQ(found[0]->tonesMatch, c.tonesMatch) << c.body;
        EXPECT_EQ(gbkToUtf8(found[0]->reason), c.reason) << c.body;
    }
    // The same bodies without the affix that makes the word are clean of it.
    EXPECT_TRUE(findingsOf(rate("伟达"), RatingFindingKind::Homophone).empty());
    EXPECT_TRUE(findingsOf(rate("美拜"), RatingFindingKind::Homophone).empty());
    // A word wholly inside the prefix or suffix is not the body's.
    EXPECT_TRUE(findingsOf(rate("华新", "倒闭"), RatingFindingKind::Homophone).empty());
}

TEST(NameRating, CleanBodiesPass)
{
    for (const char* body : {"美达", "华新", "明华"}) {
        const NameRating rating = rate(body);
        EXPECT_FALSE(rating.hasHardFinding()) << body;
        EXPECT_TRUE(findingsOf(rating, RatingFindingKind::Homophone).empty()) << body << "\n" << reasons(rating);
        EXPECT_GE(rating.recommendation, 80) << body;
    }
}

// Meaning, sound, reading and writing, and the registration rules: each kind
// found where it is and with its reason.
TEST(NameRating, EachKindOfFindingGivesItsReason)
{
    const struct {
        std::string body;
        RatingFindingKind kind;
        std::string reason;
    } cases[] = {
        {"败达", RatingFindingKind::NegativeCharacter, "'败'字义不吉，属失败与亏损"},
        {"明星", RatingFindingKind::CommonWord, "是常用词语'明星'，好读好记"},
        {"山川高", RatingFindingKind::MonotoneTones, "各字同为第一声，读来平板"},
        {"华美好", RatingFindingKind::ThirdToneRun, "第二、三字同为第三声"},
        {"思索", RatingFindingKind::TongueTwister, "第一、二字声母同为's'，读来拗口"},
        {"明星", RatingFindingKind::TongueTwister, "第一、二字韵母同为'ing'，读来拗口"},
        {"行知", RatingFindingKind::UnclearReading, "'行'有多个读音（xing、hang），读法不明"},
        {"氿达", RatingFindingKind::UncommonCharacter, "'氿'为生僻字"},
        {"瑷达", RatingFindingKind::UncommonCharacter, "'瑷'为次常用字（GB 2312二级字）"},
        {"酗达", RatingFindingKind::HardToType, "'酗'常被误读为'xiong'，按此读音打不出"},
        {"藏馨", RatingFindingKind::ManyStrokes, "笔画较多（简体共37画），书写费时"},
        {"科技", RatingFindingKind::RegistrationRule, "字号“科技”是行业或者经营特点用语"},
    };
    for (const auto& c : cases) {
        const NameRating rating = rate(c.body);
        bool seen = false;
        for (const RatingFinding* finding : findingsOf(rating, c.kind)) seen = seen || gbkToUtf8(finding->reason) == c.reason;
        EXPECT_TRUE(seen) << c.body << " lacks " << c.reason << "\n" << reasons(rating);
    }
    // A doubled character is meant to chime; a body that is an ominous word gains nothing for being a word.
    EXPECT_TRUE(findingsOf(rate("乐乐"), RatingFindingKind::TongueTwister).empty());
    EXPECT_TRUE(findingsOf(rate("倒闭"), RatingFindingKind::CommonWord).empty());
}

// The weights order bodies as a person choosing a name would: a clean name with
// a good stroke number first, then small blemishes, a bad stroke number, rare
// characters, a bad meaning; whatever is hard (an ominous word, a name the rules
// refuse) comes last.
TEST(NameRating, RecommendationOrdersBodiesAsAPersonWould)
{
    const char* const ordered[] = {
        "华新",  // clean, 吉
        "行知",  // one polyphonic character
        "美达",  // clean, but the whole name's strokes are 凶
        "瑷达",  // a level-2 character, 凶
        "氿达",  // a rare character, 凶
        "败达",  // means defeat
    };
    int previous = 101;
    for (const char* body : ordered) {
        const NameRating rating = rate(body);
        EXPECT_LT(rating.recommendation, previous) << body << "\n" << reasons(rating);
        EXPECT_GE(rating.recommendation, 10) << body;
        previous = rating.recommendation;
    }
    for (const char* body : {"范统", "倒闭", "科技", "坚御"}) {
        const NameRating rating = rate(body);
        EXPECT_TRUE(rating.hasHardFinding()) << body;
        EXPECT_LT(rating.recommendation, 10) << body;
    }
    // The numerology score is the whole name's, as the result list shows it.
    EXPECT_EQ(rate("华新").numerologyScore, 100);
    EXPECT_EQ(rate("美达").numerologyScore, 98);
}

TEST(NameRating, OddInputIsRatedWithoutFailing)
{
    EXPECT_TRUE(rateName("", "", "").hasHardFinding());  // an empty body cannot be registered
    EXPECT_TRUE(rate("美").hasHardFinding());           // nor a single character
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string parts[3];
        for (std::string& part : parts) {
            part.resize(random() % 12);
            for (char& byte : part) byte = static_cast<char>(random() % 256);
        }
        const NameRating rating = rateName(parts[0], parts[1], parts[2]);
        EXPECT_GE(rating.recommendation, 0);
        EXPECT_LE(rating.recommendation, 100);
    }
    std::string longBody;
    for (int i = 0; i < 2000; ++i) longBody += gbk("倒闭");
    EXPECT_TRUE(rateName({}, longBody, {}).hasHardFinding());
}
