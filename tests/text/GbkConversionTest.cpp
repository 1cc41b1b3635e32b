#include <gtest/gtest.h>

#include "platform/GbkConversion.h"

using namespace corvane;

TEST(GbkConversion, RoundTripsChineseAndAscii)
{
    const std::string gbk = "\xC9\xCF\xBA\xA3" "A1\x96\x7C";  // 上海A1東
    EXPECT_EQ(gbkToUtf8(gbk), "上海A1東");
    EXPECT_EQ(utf8ToGbk("上海A1東"), gbk);
    EXPECT_TRUE(isValidGbk(gbk));
}

TEST(GbkConversion, InvalidBytesBecomeVisibleReplacements)
{
    // A lone 0xFF, a truncated trailing lead byte: each becomes U+FFFD, nothing else is lost.
    EXPECT_EQ(gbkToUtf8("a\xFF" "b"), "a\uFFFD" "b");
    EXPECT_EQ(gbkToUtf8("\xC9\xCF\xBA"), "上\uFFFD");
    EXPECT_FALSE(isValidGbk("\xC9\xCF\xBA"));
    // A lead byte followed by an impossible trail byte: the lead is replaced, the next byte kept.
    EXPECT_EQ(gbkToUtf8("\x81\x20" "x"), "\uFFFD x");
}

TEST(GbkConversion, UnencodableTextBecomesQuestionMarks)
{
    EXPECT_EQ(utf8ToGbk("a😀b"), "a?b");
    EXPECT_EQ(utf8ToGbk("a\xC3" "b"), "a?b");
    EXPECT_EQ(utf8ToGbk(""), "");
}
