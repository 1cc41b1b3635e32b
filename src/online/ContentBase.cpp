#include "online/ContentBase.h"

#include <mutex>

namespace corvane {
namespace {

std::mutex g_mutex;
// Nothing until the program has started its own service (or the probe chose a
// line): a default address would be whatever process holds that port.
std::string g_base;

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
