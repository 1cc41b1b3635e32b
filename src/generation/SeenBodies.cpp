#include "generation/SeenBodies.h"

#include "text/TextOperations.h"

namespace corvane {
namespace {

std::uint64_t hashOf(std::string_view body)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char byte : body) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash ^ (hash >> 29);
}

// True when scanning the body alone ends exactly at its end and it holds no CR or LF.
bool endsOnBoundaryWithoutBreaks(std::string_view body)
{
    std::size_t i = 0;
    while (i < body.size()) {
        unsigned char byte = static_cast<unsigned char>(body[i]);
        if (byte >= 0x80) {
            if (i + 1 >= body.size()) return false;
            i += 2;
        } else {
            if (byte == '\r' || byte == '\n') return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

bool SeenBodies::isUniform(std::string_view body) const
{
    return (m_records == 0 || body.size() == m_recordLength) && endsOnBoundaryWithoutBreaks(body);
}

bool SeenBodies::contains(std::string_view body) const
{
    if (m_test == Test::Indexed && m_allUniform && isUniform(body)) {
        if (m_records == 0) return false;
        std::size_t slot = slotOf(body, hashOf(body));
        return m_slots[slot] != 0;
    }
    std::string key(body);
    key += "\r\n";
    return findText(m_text, key) != -1;
}

std::size_t SeenBodies::slotOf(std::string_view body, std::uint64_t hash) const
{
    std::size_t mask = m_slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (m_slots[slot] != 0) {
        std::size_t offset = m_slots[slot] - 1;
        if (std::string_view(m_text).substr(offset, m_recordLength) == body) return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

void SeenBodies::grow()
{
    std::vector<std::uint32_t> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    for (std::uint32_t entry : old) {
        if (entry == 0) continue;
        std::string_view body = std::string_view(m_text).substr(entry - 1, m_recordLength);
        m_slots[slotOf(body, hashOf(body))] = entry;
    }
}

void SeenBodies::add(std::string_view body)
{
    bool uniform = isUniform(body);
    std::size_t offset = m_text.size();
    m_text.append(body).append("\r\n");
    if (m_records == 0) m_recordLength = body.size();
    ++m_records;
    m_allUniform = m_allUniform && uniform;
    // The index only serves runs of uniform records; once that fails the text answers.
    if (m_test != Test::Indexed || !m_allUniform) return;
    if (offset >= UINT32_MAX - 1) {
        m_allUniform = false;
        return;
    }
    if ((m_records) * 2 > m_slots.size()) grow();
    m_slots[slotOf(body, hashOf(body))] = static_cast<std::uint32_t>(offset + 1);
}

void SeenBodies::clear()
{
    m_text.clear();
    m_slots.clear();
    m_records = 0;
    m_recordLength = 0;
    m_allUniform = true;
}

}  // namespace corvane
