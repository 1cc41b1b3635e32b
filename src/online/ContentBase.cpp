#include "online/ContentBase.h"

#include <mutex>

namespace corvane {
namespace {

std::mutex g_mutex;
std::string g_base = "http://127.0.0.1:8416/";

}  // namespace

std::string contentBase()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_base;
}

void setContentBase(std::string base)
{
    if (!base.empty() && base.back() != '/') base += '/';
    std::lock_guard<std::mutex> lock(g_mutex);
    g_base = std::move(base);
}

}  // namespace corvane
