#include "adif/LogText.h"

#include "adif/HoldsAdif.h"
#include "text/TextDecoding.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowCannotRead(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Cannot read " + path + ": " + reason);
}

[[noreturn]] void ThrowCannotRead(const std::string& path, int error) {
    ThrowCannotRead(path, std::generic_category().message(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : Fd(fd) {}
    ~FileDescriptor() { ::close(Fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return Fd; }

private:
    int Fd;
};

// Reads to the end, whatever size the file had when it was opened: the buffer is sized once
// from that (one byte more, so that the end is seen without growing), and doubles if more
// arrives.
std::string ReadToEnd(int fd, const std::string& path, std::size_t expected) {
    std::string data;
    std::size_t used = 0;
    try {
        data.resize(expected + 1);
        for (;;) {
            if (used == data.size())
                data.resize(data.size() * 2);
            const ssize_t n = ::read(fd, &data[used], data.size() - used);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ThrowCannotRead(path, errno);
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        ThrowCannotRead(path, "Not enough memory");
    } catch (const std::length_error&) {
        ThrowCannotRead(path, "File too large");
    }
    data.resize(used);
    return data;
}

} // namespace

std::string ReadLogFile(const std::string& path) {
    // Opened without waiting: a named pipe that nobody writes to would otherwise hang the
    // open; read then finds its end at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowCannotRead(path, errno);
    const FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        ThrowCannotRead(path, errno);
    if (S_ISDIR(info.st_mode))
        ThrowCannotRead(path, EISDIR);
    // A device such as /dev/zero would never end.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
        ThrowCannotRead(path, "Not a regular file");
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        ThrowCannotRead(path, errno);
    // A pipe tells no size; a first chunk saves the smallest steps of growing.
    const std::size_t expected =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 64 * 1024;
    return ReadToEnd(fd, path, expected);
}

std::string ReadAdifLogFile(const std::string& path) {
    std::string bytes = ReadLogFile(path);
    if (!HoldsAdif(bytes))
        throw std::runtime_error(path + " holds no ADIF records");
    return bytes;
}

std::string DecodeLogText(std::string bytes) {
    return DecodeText(std::move(bytes), Utf16Guess::WithoutBom);
}
