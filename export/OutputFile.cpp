#include "export/OutputFile.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowCannotWrite(const std::string& path, int error) {
    throw std::runtime_error("Cannot write " + path + ": " +
                             std::generic_category().message(error));
}

} // namespace

void WriteOutputFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowCannotWrite(path, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            ThrowCannotWrite(path, error);
        }
        done += static_cast<std::size_t>(n);
    }
    // A full disk on a network file system may only show at close.
    if (::close(fd) != 0)
        ThrowCannotWrite(path, errno);
}
