#pragma once
// The bodies a run has accepted, and the test that drops repeats.
//
// The accepted bodies are kept as one text, each followed by CR LF, and a body
// is a repeat when that text holds body + CR LF (character-aligned search). An
// index of the records answers the same question in constant time whenever the
// answer is the same as the search's: while every record and the candidate have
// one length, hold no CR or LF byte and end on a character boundary. Any other
// body (a fixed box with a stray single-byte character can make one) falls back
// to the search of the text, so both ways always agree.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class SeenBodies {
public:
    enum class Test { Indexed, TextSearch };

    explicit SeenBodies(Test test = Test::Indexed) : m_test(test) {}

    bool contains(std::string_view body) const;
    // Records the body (the caller has checked it is new).
    void add(std::string_view body);
    void clear();

    // Every accepted body followed by CR LF, in acceptance order.
    const std::string& text() const { return m_text; }

private:
    bool isUniform(std::string_view body) const;
    std::size_t slotOf(std::string_view body, std::uint64_t hash) const;
    void grow();

    Test m_test;
    std::string m_text;
    // Open addressing over record offsets into m_text (offset + 1; 0 is an empty slot).
    std::vector<std::uint32_t> m_slots;
    std::size_t m_records = 0;
    std::size_t m_recordLength = 0;
    bool m_allUniform = true;
};

}  // namespace corvane
