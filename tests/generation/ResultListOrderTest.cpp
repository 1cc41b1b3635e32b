// The order the result list shows its rows in, by a column or the generation order.

#include <gtest/gtest.h>

#include "generation/GenerationTestSupport.h"
#include "generation/ResultListOrder.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Without prefix and suffix a row's totals are its body's: 鑫 24 strokes, 丁 2, 馨 20, 一 1,
// 乙 1, 安北 11, 亟 8, 东 5 (traditional 東, a character the pinyin table does not hold).
const std::vector<const char*> kGenerated = {"鑫", "丁", "馨", "一", "乙", "安北", "亟", "东"};

std::vector<CandidateName> rowsOf(const std::vector<const char*>& bodies)
{
    const AffixFrame frame = measureFrame({}, {});
    std::vector<CandidateName> rows;
    for (const char* body : bodies) rows.push_back(buildCandidateName(frame, gbk(body), static_cast<long>(rows.size()) + 1));
    return rows;
}

std::vector<std::string> shownBodies(const ResultListOrder& order, const std::vector<CandidateName>& rows)
{
    std::vector<std::string> bodies;
    for (std::size_t shown = 0; shown < order.size(); ++shown) bodies.push_back(utf8(rows[order.rowAt(shown)].body()));
    return bodies;
}

TEST(ResultListOrder, SortsNumbersAsNumbersAndTextsByPinyin)
{
    struct Case {
        int column;
        bool descending;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {ResultListOrder::kNoColumn, false, {"鑫", "丁", "馨", "一", "乙", "安北", "亟", "东"}},
        {RowNumberColumn, false, {"鑫", "丁", "馨", "一", "乙", "安北", "亟", "东"}},
        {RowNumberColumn, true, {"东", "亟", "安北", "乙", "一", "馨", "丁", "鑫"}},
        // As text "11" would come before "2"; equal counts keep the generation order both ways.
        {SimplifiedTotalColumn, false, {"一", "乙", "丁", "东", "亟", "安北", "馨", "鑫"}},
        {SimplifiedTotalColumn, true, {"鑫", "馨", "安北", "亟", "东", "丁", "一", "乙"}},
        // Neither the GBK nor the Unicode order: 亟 and 馨 are level-2 characters.
        {FullNameColumn, false, {"安北", "丁", "东", "亟", "馨", "鑫", "一", "乙"}},
        {FullNameColumn, true, {"乙", "一", "鑫", "馨", "亟", "东", "丁", "安北"}},
        // 東 reads dong like the 东 it was made from.
        {TraditionalFormColumn, false, {"安北", "丁", "东", "亟", "馨", "鑫", "一", "乙"}},
    };
    const std::vector<CandidateName> rows = rowsOf(kGenerated);
    ResultListOrder order;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.column << (c.descending ? " descending" : " ascending"));
        order.sortBy(rows, c.column, c.descending);
        EXPECT_EQ(shownBodies(order, rows), c.bodies);
        for (std::size_t shown = 0; shown < rows.size(); ++shown) EXPECT_EQ(order.shownAt(order.rowAt(shown)), shown);
    }
}

// A run or a rebuild delivers its rows in batches into a list whose order was chosen before.
TEST(ResultListOrder, RowsArrivingInBatchesTakeTheirPlaces)
{
    // The first batch shares its first character, the next ones do not; the last
    // two differ only in their fifth.
    const std::vector<CandidateName> all = rowsOf({"鑫达", "鑫丁", "鑫", "丁", "馨", "一二三四五", "一二三四六", "安北"});
    for (int column : {ResultListOrder::kNoColumn, int(SimplifiedTotalColumn), int(FullNameColumn)}) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "column " << column << (descending ? " descending" : " ascending"));
            ResultListOrder whole;
            whole.sortBy(all, column, descending);
            if (column == FullNameColumn && !descending) {
                ASSERT_EQ(shownBodies(whole, all),
                          std::vector<std::string>({"安北", "丁", "馨", "鑫", "鑫达", "鑫丁", "一二三四六", "一二三四五"}));
            }

            ResultListOrder order;
            order.sortBy({}, column, descending);
            std::vector<CandidateName> rows = rowsOf({"美", "国"});
            order.appendRows(rows);
            order.clear();  // a new run: the column stays, the rows go
            rows.clear();
            for (std::size_t end : {3u, 5u, 8u}) {
                while (rows.size() < end) rows.push_back(all[rows.size()]);
                order.appendRows(rows);
                order.placeAppendedRows();
                ASSERT_EQ(order.size(), end);
            }
            EXPECT_EQ(order.column(), column);
            EXPECT_EQ(shownBodies(order, rows), shownBodies(whole, all));
            for (std::size_t shown = 0; shown < rows.size(); ++shown)
                EXPECT_EQ(order.shownAt(order.rowAt(shown)), shown);
        }
    }
}

}  // namespace
