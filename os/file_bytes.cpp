/*
 * Opens a file in binary mode, reads it with one bounded fread and returns either its bytes or a
 * fault with the system's reason.
 */
#include "os/file_bytes.h"

#include "os/system_reason.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace os {

FileBytes ReadFileBytes(const std::string& path, std::size_t most)
{
    FileBytes read;
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        read.fault = FileBytes::CannotOpen;
        read.reason = SystemReason(errno);
        return read;
    }
    // With `most` 100, a 101st byte read shows that the file is too large.
    read.bytes.resize(most + 1);
    errno = 0;
    read.bytes.resize(std::fread(read.bytes.data(), 1, read.bytes.size(), file.get()));
    if (std::ferror(file.get())) {
        read.fault = FileBytes::CannotRead;
        read.reason = SystemReason(errno);
        read.bytes.clear();
    }
    return read;
}

}  // namespace os
