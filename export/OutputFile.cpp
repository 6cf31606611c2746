#include "export/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace {

[[noreturn]] void ThrowCannotWrite(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Cannot write " + path + ": " + reason);
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// QSaveFile words two refusals its own way; the message keeps the system's words for them.
std::string OpenFailure(const QSaveFile& file) {
    const QFileInfo target(file.fileName());
    if (target.isDir())
        return SystemReason(EISDIR);
    if (target.exists() && !target.isWritable())
        return SystemReason(EACCES);
    return file.errorString().toStdString();
}

} // namespace

void WriteOutputFile(const std::string& path, const std::string& bytes) {
    // The bytes go to a temporary file beside the target, which takes the target's place only
    // once all of them are on disk; an uncommitted QSaveFile removes its temporary file.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    // Unbuffered: commit() overlooks a write that fails while flushing a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowCannotWrite(path, OpenFailure(file));
    // A short write leaves no error behind; the next attempt tells why (a full disk, a size
    // limit).
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
        if (n <= 0)
            ThrowCannotWrite(path, file.errorString().toStdString());
        done += static_cast<std::size_t>(n);
    }
    // commit() ignores the result of its own sync, where a network file system reports a full
    // disk.
    if (::fsync(file.handle()) != 0)
        ThrowCannotWrite(path, SystemReason(errno));
    if (!file.commit())
        ThrowCannotWrite(path, file.errorString().toStdString());
}
