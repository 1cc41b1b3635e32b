#include "content/RegistryLine.h"

#include "content/CompanyRegistry.h"
#include "platform/GbkConversion.h"

namespace corvane::registration {

namespace {

bool isControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// The GBK text of a line in the file's encoding; false when a byte starts no
// character of it, or is a control character.
bool toGbk(std::string_view line, RegistryEncoding encoding, std::string& gbk, bool& outsideGbk)
{
    const std::string text(line);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isControl(byte)) return false;
        std::size_t length = 1;
        if (byte >= 0x80) {
            if (encoding == RegistryEncoding::Utf8) length = utf8SequenceAt(text, i);
            else length = i + 1 < text.size() && isGbkPair(byte, static_cast<unsigned char>(text[i + 1])) ? 2 : 0;
            if (length == 0) return false;
        }
        i += length;
    }
    if (encoding != RegistryEncoding::Utf8) {
        gbk = text;
        return true;
    }
    gbk = utf8ToGbk(text);
    // utf8ToGbk writes "?" for a character GBK cannot hold.
    std::size_t marks = 0;
    for (char c : text) marks += c == '?';
    for (char c : gbk) marks -= c == '?';
    outsideGbk = marks != 0;
    return true;
}

}  // namespace

RegistryLineKind readRegistryLine(std::string_view line, RegistryEncoding encoding, std::string& nameGbk)
{
    std::string gbk;
    bool outsideGbk = false;
    if (!toGbk(line, encoding, gbk, outsideGbk)) return RegistryLineKind::OddBytes;
    const std::string_view name = trimRegistryLine(gbk);
    if (name.empty()) return RegistryLineKind::Blank;
    if (name.size() > CompanyRegistry::kMaxNameBytes) return RegistryLineKind::TooLong;
    if (outsideGbk) return RegistryLineKind::OutsideGbk;
    nameGbk = name;
    return RegistryLineKind::Name;
}

std::string registryLineProblem(RegistryLineKind kind)
{
    switch (kind) {
    case RegistryLineKind::TooLong:
        return "超过" + std::to_string(CompanyRegistry::kMaxNameBytes) + "字节，不是公司名称";
    case RegistryLineKind::OddBytes: return "含有无法识别的字节或控制字符";
    case RegistryLineKind::OutsideGbk: return "含有GBK无法表示的字符";
    case RegistryLineKind::Name:
    case RegistryLineKind::Blank: break;
    }
    return {};
}

}  // namespace corvane::registration
