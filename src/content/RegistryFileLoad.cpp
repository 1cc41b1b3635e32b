#include "content/RegistryFileLoad.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <sys/stat.h>

#include "platform/FileAccess.h"

namespace corvane {
namespace {

// "200 MB", "12 KB", "30 字节": a size as people read it.
std::string sizeText(std::uintmax_t bytes)
{
    if (bytes >= (1u << 20)) return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
    if (bytes >= (1u << 10)) return std::to_string((bytes + (1u << 9)) >> 10) + " KB";
    return std::to_string(bytes) + " 字节";
}

// Why a path that is no regular file cannot be a registry.
std::string notARegularFile(mode_t mode)
{
    if (S_ISDIR(mode)) return "公司名录不是文件，是一个文件夹";
    if (S_ISFIFO(mode)) return "公司名录不是普通文件，是一个管道";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "公司名录不是普通文件，是一个设备";
    if (S_ISSOCK(mode)) return "公司名录不是普通文件，是一个套接字";
    return "公司名录不是普通文件";
}

std::string cannotOpen(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "找不到公司名录文件";
    case EACCES:
    case EPERM: return "没有读公司名录文件的权限";
    default: return "打不开公司名录文件";
    }
}

std::string tooBig(std::uintmax_t size, std::uintmax_t maxBytes)
{
    std::string text = "公司名录文件太大";
    if (size > 0) text += "（" + sizeText(size) + "）";
    return text + "，最多能载入" + sizeText(maxBytes) + "的名录文件";
}

// The whole file into `bytes`, or the reason it cannot be had.
std::string readRegistryFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& bytes)
{
    FileReadResult read = readFileUpTo(file.string(), static_cast<std::size_t>(maxBytes));
    switch (read.state) {
    case FileReadState::Read: break;
    case FileReadState::Missing: return cannotOpen(read.openError);
    case FileReadState::TooLarge: return tooBig(read.foundSize, maxBytes);
    case FileReadState::Unreadable:
        if (read.notRegularType != 0 && read.notRegularType != S_IFREG) return notARegularFile(read.notRegularType);
        if (read.openError != 0) return cannotOpen(read.openError);
        return "读公司名录文件时出错";
    }
    if (read.bytes.empty()) return "公司名录文件是空的";
    bytes = std::move(read.bytes);
    return {};
}

bool startsWithUtf16Mark(const std::string& bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

}  // namespace

RegistryLoadResult loadCompanyRegistry(const std::filesystem::path& file, std::uintmax_t maxBytes)
{
    RegistryLoadResult result;
    try {
        std::string bytes;
        result.error = readRegistryFile(file, maxBytes, bytes);
        if (!result.error.empty()) return result;
        if (startsWithUtf16Mark(bytes)) {
            result.error = "公司名录文件是UTF-16编码的，请另存为UTF-8或GBK编码";
            return result;
        }
        const std::size_t fileBytes = bytes.size();
        registration::RegistryText text = registration::decodeRegistryText(std::move(bytes));
        // A text file in either encoding loses a few stray bytes at most; a
        // picture, an archive or a program loses about every fifth.
        if (text.droppedBytes * 10 > fileBytes) {
            result.error = "公司名录文件不是文本文件（UTF-8或GBK编码，一行一个公司名称）";
            return result;
        }
        auto registry = std::make_unique<CompanyRegistry>(std::move(text));
        if (registry->size() == 0) {
            result.error = "公司名录文件中没有公司名称";
            return result;
        }
        result.registry = std::move(registry);
    } catch (const std::bad_alloc&) {
        result.error = "内存不足，无法载入公司名录";
    }
    return result;
}

}  // namespace corvane
