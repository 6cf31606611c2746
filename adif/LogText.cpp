#include "adif/LogText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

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

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t Replacement = 0xFFFD;

using Byte = unsigned char;

// The first byte at or after p that is not ASCII, sixteen bytes per step: a log is mostly
// ASCII, and this loop is what keeps a large one from waiting on its decoding.
const Byte* SkipAscii(const Byte* p, const Byte* end) {
    constexpr std::uint64_t high = 0x8080808080808080u;
    while (end - p >= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        if ((a | b) & high)
            break;
        p += 16;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

bool InRange(Byte b, Byte first, Byte last) {
    return b >= first && b <= last;
}

// The length of the well-formed UTF-8 sequence that starts at p with a byte of 0x80 or more,
// or 0 when it is not one (stray continuation, overlong form, surrogate, beyond U+10FFFF,
// truncated).
std::size_t Utf8SequenceLength(const Byte* p, const Byte* end) {
    const std::size_t left = static_cast<std::size_t>(end - p);
    const Byte b = p[0];
    auto continuation = [&](std::size_t i) { return i < left && InRange(p[i], 0x80, 0xBF); };
    if (InRange(b, 0xC2, 0xDF))
        return continuation(1) ? 2 : 0;
    if (InRange(b, 0xE0, 0xEF)) {
        if (left < 2)
            return 0;
        const bool second = b == 0xE0   ? InRange(p[1], 0xA0, 0xBF)
                            : b == 0xED ? InRange(p[1], 0x80, 0x9F)
                                        : InRange(p[1], 0x80, 0xBF);
        return second && continuation(2) ? 3 : 0;
    }
    if (InRange(b, 0xF0, 0xF4)) {
        if (left < 2)
            return 0;
        const bool second = b == 0xF0   ? InRange(p[1], 0x90, 0xBF)
                            : b == 0xF4 ? InRange(p[1], 0x80, 0x8F)
                                        : InRange(p[1], 0x80, 0xBF);
        return second && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

bool IsValidUtf8(const std::string& text) {
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = p + text.size();
    for (;;) {
        p = SkipAscii(p, end);
        if (p == end)
            return true;
        const std::size_t n = Utf8SequenceLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
}

std::string RepairUtf8(const std::string& text, std::size_t start) {
    std::string out;
    out.reserve(text.size() - start);
    const Byte* p = reinterpret_cast<const Byte*>(text.data()) + start;
    const Byte* end = reinterpret_cast<const Byte*>(text.data()) + text.size();
    while (p < end) {
        const Byte* ascii = SkipAscii(p, end);
        out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ascii - p));
        p = ascii;
        if (p == end)
            break;
        const std::size_t n = Utf8SequenceLength(p, end);
        if (n == 0) {
            AppendUtf8(out, Replacement);
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return out;
}

// 0x80..0x9F; the rest of the upper half is Latin-1. The unassigned five map to themselves.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromWindows1252(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const Byte b = static_cast<Byte>(ch);
        if (b < 0x80)
            out += ch;
        else
            AppendUtf8(out, b < 0xA0 ? Windows1252High[b - 0x80] : b);
    }
    return out;
}

std::string FromUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() - start);
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const std::size_t pairsEnd = start + (bytes.size() - start) / 2 * 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
    };
    for (std::size_t i = start; i < pairsEnd; i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < pairsEnd) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
    }
    if (pairsEnd != bytes.size())
        AppendUtf8(out, Replacement);
    return out;
}

enum class Utf16Guess { No, LittleEndian, BigEndian };

Utf16Guess GuessUtf16(const std::string& bytes) {
    const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
    std::size_t evenNul = 0, oddNul = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        evenNul += bytes[2 * i] == '\0';
        oddNul += bytes[2 * i + 1] == '\0';
    }
    const bool evenMany = evenNul * 3 > pairs, oddMany = oddNul * 3 > pairs;
    if (oddMany && !evenMany)
        return Utf16Guess::LittleEndian;
    if (evenMany && !oddMany)
        return Utf16Guess::BigEndian;
    return Utf16Guess::No;
}

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t n) {
    return bytes.size() >= n && bytes.compare(0, n, prefix, n) == 0;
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

std::string DecodeLogText(std::string bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        if (!IsValidUtf8(bytes))
            return RepairUtf8(bytes, 3);
        bytes.erase(0, 3);
        return bytes;
    }
    if (StartsWith(bytes, "\xFF\xFE", 2))
        return FromUtf16(bytes, 2, false);
    if (StartsWith(bytes, "\xFE\xFF", 2))
        return FromUtf16(bytes, 2, true);
    switch (GuessUtf16(bytes)) {
    case Utf16Guess::LittleEndian:
        return FromUtf16(bytes, 0, false);
    case Utf16Guess::BigEndian:
        return FromUtf16(bytes, 0, true);
    case Utf16Guess::No:
        break;
    }
    if (IsValidUtf8(bytes))
        return bytes;
    return FromWindows1252(bytes);
}
