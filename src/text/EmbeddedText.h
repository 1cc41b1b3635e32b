#pragma once
// Data files compiled into the program (cmake/CorvaneEmbed.cmake): a file embedded
// under the symbol S is the bytes from S up to S_end.

#include <string_view>

#define CORVANE_DECLARE_EMBEDDED(symbol)      \
    extern "C" const char symbol[];           \
    extern "C" const char symbol##_end[];

#define CORVANE_EMBEDDED_TEXT(symbol) \
    std::string_view(symbol, static_cast<std::size_t>(symbol##_end - symbol))
