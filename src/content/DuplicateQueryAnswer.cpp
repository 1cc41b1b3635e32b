#include "content/DuplicateQueryAnswer.h"

#include <algorithm>

#include "content/BackgroundRegistry.h"
#include "content/CompanyRegistry.h"
#include "registration/GbkCharacters.h"
#include "registration/RegistrationCheck.h"

namespace corvane {

const std::string_view kNoRegistryLoadedText = "没有载入公司名录，未进行重名查询";
const std::string_view kRegistryLoadingText = "正在载入公司名录，请稍后再查询";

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

}  // namespace

std::string duplicateQueryAnswer(const CompanyRegistry* registry, std::string_view keyGbk)
{
    RegistryState state;
    // Not owned: the state lives only as long as this call.
    if (registry) {
        state.phase = RegistryPhase::Loaded;
        state.registry = std::shared_ptr<const CompanyRegistry>(registry, [](const CompanyRegistry*) {});
    }
    return duplicateQueryAnswer(state, keyGbk);
}

std::string duplicateQueryAnswer(const RegistryState& state, std::string_view keyGbk)
{
    // Spaces around the key are typing, not part of the name.
    const std::string valid = registration::validGbkPart(keyGbk);
    std::size_t first = valid.size(), last = 0, characters = 0;
    registration::forEachGbkCharacter(valid, [&](const registration::GbkCharacter& character, bool) {
        if (registration::characterKind(character.code) == registration::CharacterKind::Space) return;
        const auto at = static_cast<std::size_t>(character.bytes.data() - valid.data());
        first = std::min(first, at);
        last = at + character.bytes.size();
    });
    const std::string key = first < last ? valid.substr(first, last - first) : std::string();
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

    const CompanyRegistry* registry = state.phase == RegistryPhase::Loaded ? state.registry.get() : nullptr;
    if (state.phase == RegistryPhase::Loading) {
        appendLine(answer, kRegistryLoadingText);
    } else if (!registry) {
        appendLine(answer, kNoRegistryLoadedText);
        if (state.phase == RegistryPhase::Refused) appendLine(answer, "原因：" + shownSafely(state.refusal));
    } else {
        const CompanyRegistry::Matches matches = registry->query(key);
        if (matches.names.empty()) {
            appendLine(answer, kNoDuplicateFoundText);
            appendLine(answer, "（已在公司名录的" + std::to_string(registry->size()) + "个名称中查找" + inQuotes(key) + "）");
        } else {
            for (std::string_view name : matches.names) appendLine(answer, shownSafely(name));
            if (matches.more) {
                appendLine(answer, "……含" + inQuotes(key) + "的名称不止" + std::to_string(matches.names.size()) +
                                       "个，只列出前" + std::to_string(matches.names.size()) + "个");
            }
        }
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
