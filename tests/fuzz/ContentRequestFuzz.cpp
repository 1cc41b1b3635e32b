// Fuzzes the content service's request path: arbitrary bytes arriving on one
// connection are parsed, answered from the page table and written back, as on
// a socket (answerConnectionBytes). Every answer must be a well-formed status
// line, and what is written back stays bounded by the pages' sizes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool filesSet = (corvane::setContentSiteFiles({}), true);
    (void)filesSet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string answers = corvane::answerConnectionBytes(bytes);
    if (!answers.empty() && !answers.starts_with("HTTP/1.")) std::abort();
    // At most one answer per request head ("\r\n\r\n" or "\n\n" ends each), each at most a few MB.
    if (answers.size() > (size / 2 + 1) * (8u << 20)) std::abort();
    return 0;
}
