#include "content/DuplicateQueryAnswer.h"

#include <algorithm>
#include <optional>

#include "content/BackgroundRegistry.h"
#include "content/CompanyRegistry.h"
#include "platform/GbkConversion.h"
#include "registration/GbkCharacters.h"
#include "registration/RegistrationCheck.h"

namespace corvane {

const std::string_view kNoRegistryLoadedText = "没有载入公司名录，未进行重名查询";
const std::string_view kRegistryLoadingText = "正在载入公司名录，请稍后再查询";
const std::string_view kRegistryUnreachableText = "无法连接公司名录数据库，未进行重名查询，请稍后再查询";

namespace {

constexpr std::string_view kLineBreak = "<br>";

// Markup characters in full width: the answer is served as HTML and shown as text.
std::string shownSafely(std::string_view gbk)
{
    std::string text;
    text.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte >= 0x80 && i + 1 < gbk.size()) {
            text.append(gbk.substr(i, 2));
            ++i;
        } else if (byte == '<') {
            text.append("＜");
        } else if (byte == '>') {
            text.append("＞");
        } else if (byte == '&') {
            text.append("＆");
        } else {
            text.push_back(gbk[i]);
        }
    }
    return text;
}

std::string inQuotes(std::string_view text) { return "“" + shownSafely(text) + "”"; }

void appendLine(std::string& answer, std::string_view line)
{
    if (!answer.empty()) answer.append(kLineBreak);
    answer.append(line);
}

// The registry's matches, or why there are none: no name holds the key, or the
// registry (a database) gave no answer.
void appendMatches(std::string& answer, const RegistryBackend& registry, const std::string& key)
{
    const RegistryLookup found = registry.lookup(key, CompanyRegistry::kMaxMatches);
    if (found.outcome != RegistryOutcome::Searched) {
        appendLine(answer, registryLookupProblem(found));
        if (found.outcome == RegistryOutcome::Failed) appendLine(answer, "原因：" + shownSafely(found.failure));
        return;
    }
    if (found.names.empty()) {
        appendLine(answer, kNoDuplicateFoundText);
        const std::optional<std::size_t> count = registry.nameCount();
        appendLine(answer, "（已在公司名录" + (count ? "的" + std::to_string(*count) + "个名称" : std::string()) + "中查找" +
                               inQuotes(key) + "）");
        return;
    }
    for (const std::string& name : found.names) appendLine(answer, shownSafely(name));
    if (found.more) {
        appendLine(answer, "……含" + inQuotes(key) + "的名称不止" + std::to_string(found.names.size()) + "个，只列出前" +
                               std::to_string(found.names.size()) + "个");
    }
}

}  // namespace

std::string duplicateQueryAnswer(const RegistryBackend* registry, std::string_view keyGbk)
{
    RegistryState state;
    // Not owned: the state lives only as long as this call.
    if (registry) {
        state.phase = RegistryPhase::Loaded;
        state.registry = std::shared_ptr<const RegistryBackend>(registry, [](const RegistryBackend*) {});
    }
    return duplicateQueryAnswer(state, keyGbk);
}

std::string registryLookupProblem(const RegistryLookup& found)
{
    switch (found.outcome) {
    case RegistryOutcome::Searched: return {};
    case RegistryOutcome::Unreachable: return std::string(kRegistryUnreachableText);
    case RegistryOutcome::TimedOut: return "公司名录数据库2秒内没有回答，未进行重名查询，请稍后再查询";
    case RegistryOutcome::Busy: return "公司名录数据库正忙，未进行重名查询，请稍后再查询";
    case RegistryOutcome::Failed: return "公司名录数据库出错，未进行重名查询";
    }
    return {};
}

std::string duplicateQueryKey(std::string_view keyGbk)
{
    // Spaces around the key are typing, not part of the name.
    const std::string valid = registration::validGbkPart(keyGbk);
    std::size_t first = valid.size(), last = 0;
    registration::forEachGbkCharacter(valid, [&](const registration::GbkCharacter& character, bool) {
        if (registration::characterKind(character.code) == registration::CharacterKind::Space) return;
        const auto at = static_cast<std::size_t>(character.bytes.data() - valid.data());
        first = std::min(first, at);
        last = at + character.bytes.size();
    });
    return first < last ? valid.substr(first, last - first) : std::string();
}

std::string duplicateQueryAnswer(const RegistryState& state, std::string_view keyGbk)
{
    const std::string key = duplicateQueryKey(keyGbk);
    std::size_t characters = 0;
    registration::forEachGbkCharacter(key, [&](const registration::GbkCharacter&, bool) { ++characters; });

    std::string answer;
    if (characters == 0) {
        appendLine(answer, "没有输入要查询的名称，未进行重名查询");
        return answer;
    }
    if (characters > kMaxDuplicateQueryCharacters) {
        appendLine(answer, "要查询的名称太长（" + std::to_string(characters) + "个字），最多" +
                               std::to_string(kMaxDuplicateQueryCharacters) + "个字，未进行重名查询");
        return answer;
    }

    const RegistryBackend* registry = state.phase == RegistryPhase::Loaded ? state.registry.get() : nullptr;
    if (state.phase == RegistryPhase::Loading) {
        appendLine(answer, kRegistryLoadingText);
    } else if (!registry) {
        appendLine(answer, kNoRegistryLoadedText);
        if (state.phase == RegistryPhase::Refused) appendLine(answer, "原因：" + shownSafely(state.refusal));
    } else {
        appendMatches(answer, *registry, key);
    }

    appendLine(answer, "");
    appendLine(answer, "登记规则检查（以" + inQuotes(key) + "作字号）：");
    const std::vector<RegistrationFinding> findings = checkNameBody(key);
    if (findings.empty()) appendLine(answer, kNoFindingsText);
    for (const RegistrationFinding& finding : findings) {
        appendLine(answer, "· " + shownSafely(finding.found) + "。依据：" + finding.rule);
    }
    return answer;
}

}  // namespace corvane

namespace corvane {

std::string registryStateAnswer(const RegistryState& state)
{
    const std::string path = utf8ToGbk(state.path);
    std::string phase, text;
    switch (state.phase) {
    case RegistryPhase::None:
        phase = "none";
        text = "没有载入公司名录，重名查询只做登记规则检查。请选择公司名录文件（一行一个公司名称，UTF-8或GBK编码）";
        break;
    case RegistryPhase::Loading:
        phase = "loading";
        text = "正在载入公司名录：" + path;
        break;
    case RegistryPhase::Refused:
        phase = "refused";
        text = "没有载入公司名录（" + path + "：" + state.refusal + "），请另选公司名录文件";
        break;
    case RegistryPhase::Loaded: {
        const std::string where = state.registry->whereText().empty() ? path : state.registry->whereText();
        const std::optional<std::size_t> count = state.registry->nameCount();
        const bool reached = state.registry->isReachable() && count;
        phase = reached ? "loaded" : "unreachable";
        text = "公司名录：" + where + (reached ? "，共" + std::to_string(*count) + "家" : std::string("，暂时无法连接"));
        break;
    }
    }
    return "state=" + phase + "\r\ntext=" + text + "\r\n";
}

}  // namespace corvane
