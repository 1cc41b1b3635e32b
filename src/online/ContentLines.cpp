#include "online/ContentLines.h"

#include "shell/SettingsStore.h"

namespace corvane {

const std::string_view kContentLineKeys[3] = {"线路一", "线路二", "线路三"};
const std::string_view kLineMenuTitle = "访问线路设置";
const std::string_view kLineMenuItemTexts[4] = {"自动选择", "线路一", "线路二", "线路三"};
const std::string_view kLineExplanationItem = "操作说明";
const std::string_view kLineChangedMessage = "设置已经更改，如果需要立即生效，请重新打开软件！";
const std::string_view kLineChangedTitle = "提示";
const std::string_view kLineExplanationTitle = "说明";

namespace {

const std::string_view kAnswerWords[] = {"软件", "最新版本号"};

// "软件" and "最新版本号" are whole GBK characters; a match must start on a
// character boundary, or "件" could be found across two other characters.
bool containsAligned(std::string_view text, std::string_view word)
{
    for (std::size_t i = 0; i + word.size() <= text.size();) {
        if (text.compare(i, word.size(), word) == 0) return true;
        auto byte = static_cast<unsigned char>(text[i]);
        i += (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    }
    return false;
}

bool containsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + lowerWord.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < lowerWord.size() && lower(text[i + j]) == lowerWord[j]) ++j;
        if (j == lowerWord.size()) return true;
    }
    return false;
}

}  // namespace

ContentLines readContentLines(const SettingsStore& settings, const std::string& builtInBaseUrl)
{
    ContentLines lines;
    for (int i = 0; i < 3; ++i) lines.urls[i] = settings.value(SiteSection, kContentLineKeys[i], "");
    if (lines.urls[0].empty()) lines.urls[0] = builtInBaseUrl;
    return lines;
}

std::string versionFileUrl(std::string_view baseUrl) { return std::string(baseUrl) + "ver/" + "cname.txt"; }

bool isContentServerAnswer(std::string_view answer)
{
    for (std::string_view word : kAnswerWords)
        if (containsAligned(answer, word)) return true;
    return containsIgnoringAsciiCase(answer, "kelvimar");
}

int lineNumberOf(std::string_view contentBase, const ContentLines& lines)
{
    for (int i = 0; i < 3; ++i)
        if (!lines.urls[i].empty() && lines.urls[i] == contentBase) return i + 1;
    return 0;
}

LineMenuItem checkedItemFor(int lineNumber)
{
    switch (lineNumber) {
    case 1: return LineMenuItem::Line1;
    case 2: return LineMenuItem::Line2;
    case 3: return LineMenuItem::Line3;
    default: return LineMenuItem::Automatic;
    }
}

void chooseLineMenuItem(SettingsStore& settings, LineMenuItem item, const ContentLines& lines)
{
    if (item == LineMenuItem::Automatic) {
        settings.remove(SiteSection, settingKeys::SiteAddress);
        return;
    }
    int index = static_cast<int>(item) - static_cast<int>(LineMenuItem::Line1);
    settings.write(SiteSection, settingKeys::SiteAddress, lines.urls[index]);
}

std::string lineExplanationText(std::string_view contentBase, std::size_t versionTextLength)
{
    std::string text =
        "为了全国各地用户都能正常访问软件里内嵌的网页等各类信息，本软件设置了多条访问线路供用户选择\r\n\r\n"
        "（1）如果您不知道选择哪条线路最快，请勾选“自动选择”\r\n\r\n"
        "（2）如果软件使用时出现“获取数据失败”等提示，请尝试手工切换成“线路一、二、三”其中一条\r\n\r\n"
        "（3）当您更改了线路后，软件需要重打开才会生效\r\n\r\n"
        "（4）如果您还有任何疑问，请联系我们的客服人员，我们会尽快为您解答";
    text += "\r\n\r\n";
    text += "当前软件访问节点为：";
    text += contentBase;
    text += "  标记：";
    text += std::to_string(versionTextLength);
    return text;
}

}  // namespace corvane
