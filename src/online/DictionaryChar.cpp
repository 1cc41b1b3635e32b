#include "online/DictionaryChar.h"

#include <mutex>

namespace corvane {
namespace {

std::mutex g_mutex;
std::string g_character;

}  // namespace

std::string dictionaryChar()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_character;
}

void setDictionaryChar(std::string character)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_character = std::move(character);
}

}  // namespace corvane
