// The content service's HTTP over real connections: ranges, compression,
// pipelining and the log, each bounded whatever the client sends.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <mutex>
#include <vector>

#include "content/ContentHttp.h"
#include "content/ContentRoutes.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "content/HttpClients.h"
#include "shell/TemporaryHome.h"

namespace corvane {
namespace {

using testing::HttpConnection;

std::string gunzip(const std::string& compressed)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string("(broken gzip)");
}

class ContentServiceHttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setContentSiteFiles({});
        ASSERT_TRUE(m_service.start());
    }
    ContentService m_service;
};

constexpr const char* kRadicalIndex = "/P20111229/html/";

TEST_F(ContentServiceHttpTest, OneRangeIsServedAndManyGetTheWholePageOnce)
{
    const std::string page = answerContentRequest({"P20111229/html/", {}}).body;
    ASSERT_GT(page.size(), 1000u);
    const std::string size = std::to_string(page.size());
    std::string manyRanges = "Range: bytes=0-";
    for (int i = 0; i < 1999; ++i) manyRanges += ",0-";
    struct Case {
        std::string headers;
        int status;
        std::string body;
        std::string contentRange;
    } cases[] = {
        {manyRanges + "\r\n", 200, page, ""},
        {"Range: bytes=0-9,20-29\r\n", 200, page, ""},
        {"Range: bytes=10-19\r\n", 206, page.substr(10, 10), "bytes 10-19/" + size},
        {"Range: bytes=-5\r\n", 206, page.substr(page.size() - 5), "bytes " + std::to_string(page.size() - 5) + "-" +
                                                                       std::to_string(page.size() - 1) + "/" + size},
        {"Range: bytes=" + size + "-\r\n", 416, "", "bytes */" + size},
        {"Range: bytes=10-19\r\nIf-Range: \"x\"\r\n", 200, page, ""},
        {"Range: lines=1-2\r\n", 200, page, ""},
    };
    HttpConnection connection(m_service.port());
    for (const Case& c : cases) {
        HttpConnection::Answer answer = connection.get(kRadicalIndex, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.headers.substr(0, 40);
        EXPECT_TRUE(answer.body == c.body) << c.headers.substr(0, 40) << ": " << answer.body.size() << " bytes";
        EXPECT_EQ(HttpConnection::header(answer.head, "Content-Range"), c.contentRange);
    }
}

TEST(ContentHttp, ByteRangesAreReadAsHttpSays)
{
    using Kind = ByteRange::Kind;
    const struct {
        const char* header;
        std::size_t size;
        Kind kind;
        std::size_t first, length;
    } cases[] = {
        {"bytes=0-0", 10, Kind::Part, 0, 1},          {"bytes=5-", 10, Kind::Part, 5, 5},
        {"bytes=5-100", 10, Kind::Part, 5, 5},        {"bytes=-100", 10, Kind::Part, 0, 10},
        {"BYTES = 2-3 ", 10, Kind::Part, 2, 2},       {"bytes=10-", 10, Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", 10, Kind::Unsatisfiable, 0, 0},  {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
        {"bytes=3-2", 10, Kind::Whole, 0, 0},         {"bytes=a-b", 10, Kind::Whole, 0, 0},
        {"bytes=0-1,2-3", 10, Kind::Whole, 0, 0},     {"bytes=99999999999999999999999-", 10, Kind::Whole, 0, 0},
        {"bytes=", 10, Kind::Whole, 0, 0},            {"items=0-1", 10, Kind::Whole, 0, 0},
    };
    for (const auto& c : cases) {
        const ByteRange range = byteRangeOf(c.header, c.size);
        EXPECT_EQ(range.kind, c.kind) << c.header;
        EXPECT_EQ(range.first, c.first) << c.header;
        EXPECT_EQ(range.length, c.length) << c.header;
    }
}

TEST_F(ContentServiceHttpTest, LargePagesAreGzippedNeverBrotliAndSmallOnesAsTheyAre)
{
    const std::string page = answerContentRequest({"P20111229/html/", {}}).body;
    HttpConnection connection(m_service.port());
    for (int twice = 0; twice < 2; ++twice) {  // the second answer comes from the kept copy
        HttpConnection::Answer answer = connection.get(kRadicalIndex, "Accept-Encoding: br, gzip;q=0.5, deflate\r\n");
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(HttpConnection::header(answer.head, "Content-Encoding"), "gzip");
        EXPECT_LT(answer.body.size(), page.size());
        EXPECT_TRUE(gunzip(answer.body) == page);
    }
    for (const char* refused : {"br\r\n", "gzip;q=0\r\n", "identity\r\n"}) {
        HttpConnection::Answer answer = connection.get(kRadicalIndex, std::string("Accept-Encoding: ") + refused);
        EXPECT_EQ(HttpConnection::header(answer.head, "Content-Encoding"), "") << refused;
        EXPECT_TRUE(answer.body == page) << refused;
    }
    HttpConnection::Answer small = connection.get("/ver/cname.txt", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(HttpConnection::header(small.head, "Content-Encoding"), "");
    EXPECT_EQ(small.body, builtInVersionFile());
}

TEST_F(ContentServiceHttpTest, PipelinedRequestsAreAnsweredInOrder)
{
    HttpConnection connection(m_service.port());
    const std::vector<std::string> paths = {"/ver/cname.txt", "/no/such/page", "/P20111229/html3/13280.html",
                                            "/ver/cname.txt"};
    std::string all;
    for (const std::string& path : paths) all += HttpConnection::request(path);
    all += "HEAD /ver/cname.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(connection.send(all));
    for (const std::string& path : paths) {
        HttpConnection::Answer answer = connection.receive();
        const ContentAnswer expected = answerContentRequest({path.substr(1), {}});
        EXPECT_EQ(answer.status, expected.status) << path;
        EXPECT_TRUE(answer.body == expected.body) << path;
    }
    HttpConnection::Answer head = connection.receive(false);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(HttpConnection::header(head.head, "Content-Length"), std::to_string(builtInVersionFile().size()));

    // The same bytes without a socket give the same answers.
    const std::string answered = answerConnectionBytes(all);
    EXPECT_EQ(answered.find("HTTP/1.1 200 OK"), 0u);
    EXPECT_NE(answered.find("HTTP/1.1 404 Not Found"), std::string::npos);
}

TEST_F(ContentServiceHttpTest, AVersionFileThatBecameAFifoIsNotWaitedFor)
{
    testing::TemporaryHome home;
    const std::string fifo = (home.root() / "cname.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    setContentSiteFiles({fifo, {}});
    HttpConnection connection(m_service.port(), "127.0.0.1", 3000);
    EXPECT_EQ(connection.get("/ver/cname.txt").status, 404);
    setContentSiteFiles({});
}

TEST(ContentService, LogLinesShowTheTargetAsSentWithControlCharactersEscaped)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    ContentServiceOptions options;
    options.logLine = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    };
    ContentService service(options);
    ASSERT_TRUE(service.start());
    HttpConnection connection(service.port());
    EXPECT_EQ(connection.get("/ver%0d%0aGET%20/forged%1b[2J").status, 404);
    EXPECT_EQ(connection.get("/ver/cname.txt?k=%0a").status, 200);
    service.stop();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GET /ver%0d%0aGET%20/forged%1b[2J 404");
    EXPECT_EQ(lines[1], "GET /ver/cname.txt?k=%0a 200");
}

}  // namespace
}  // namespace corvane
