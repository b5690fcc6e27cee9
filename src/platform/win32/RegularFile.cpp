#include "platform/RegularFile.h"

#include <windows.h>

#include <cerrno>

#include "platform/win32/Utf16.h"

namespace {

// In the errno values that the callers name the reasons by.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

// Empty for a file on a disk.
std::string kindOf(HANDLE file) {
    switch (GetFileType(file)) {
        case FILE_TYPE_DISK:
            return {};
        case FILE_TYPE_PIPE:
            return "a named pipe";
        case FILE_TYPE_CHAR:
            return "a device";
        default:
            return "not a regular file";
    }
}

}  // namespace

std::int64_t FileReader::readAt(void* out, std::size_t bytes, std::int64_t offset) const {
    // A synchronous read at the offset the OVERLAPPED names.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const DWORD wanted = bytes < (1u << 30) ? static_cast<DWORD>(bytes) : (1u << 30);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out, wanted, &got, &at)) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
}

RegularFile RegularFile::open(const std::string& path) {
    RegularFile file;
    const std::wstring wide = toUtf16(path);
    // Looked at before opening: a folder opens only with backup rights, and
    // a device's name may be opened as the device.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        file.error_ = errnoOf(GetLastError());
        return file;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.kind_ = "a folder";
        return file;
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        file.kind_ = "a device";
        return file;
    }
    // Others may go on writing, renaming or deleting it, as on Linux.
    const HANDLE opened = CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        file.error_ = errnoOf(GetLastError());
        return file;
    }
    // The name may have been swapped for a pipe or a device since the look.
    LARGE_INTEGER size{};
    if (file.kind_ = kindOf(opened); !file.kind_.empty() || !GetFileSizeEx(opened, &size)) {
        if (file.kind_.empty()) {
            file.kind_ = "not a regular file";
        }
        CloseHandle(opened);
        return file;
    }
    file.handle_ = reinterpret_cast<std::intptr_t>(opened);
    file.size_ = size.QuadPart;
    return file;
}

void RegularFile::close(std::intptr_t handle) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}
