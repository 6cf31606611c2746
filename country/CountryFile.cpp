/*
 * Finds the country file to use, the user's own before the system one, then reads it whole and
 * parses it. Every error from reading or parsing carries the file's path. LoadUsersCountryTable
 * wraps both steps and turns any failure into a message for the user and a null table instead of
 * an exception.
 */
#include "country/CountryFile.h"

#include "services/KeyFilePath.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

bool IsFile(const std::string& path) {
    // The error_code overload: a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadWholeFile(const std::string& path) {
    // The size first: it also refuses a directory, which would open and read as empty.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error(path + ": " + error.message());
    // Cleared so that a nonzero errno after the read was set by opening or reading this file, not
    // by some earlier call.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string text(size, '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(size)))
        throw std::runtime_error(path + ": " + (errno ? std::strerror(errno) : "cannot be read"));
    return text;
}

} // namespace

std::string CountryFilePath() {
    const std::string user = UserDataFilePath("cty.csv");
    if (IsFile(user))
        return user;
    if (IsFile(SystemCountryFile))
        return SystemCountryFile;
    return {};
}

CountryTable LoadCountryTable(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    try {
        // Parse's errors do not name the file, so they are rethrown with the path in front;
        // ReadWholeFile's errors already carry it.
        return CountryTable::Parse(text);
    } catch (const std::runtime_error& problem) {
        throw std::runtime_error(path + ": " + problem.what());
    }
}

std::unique_ptr<CountryTable> LoadUsersCountryTable(std::string& problem) {
    const std::string path = CountryFilePath();
    if (path.empty()) {
        problem = std::string("There is no country table: install the package hamradio-files, "
                              "or put a cty.csv at ") +
                  UserDataFilePath("cty.csv") + ".";
        return nullptr;
    }
    try {
        return std::make_unique<CountryTable>(LoadCountryTable(path));
    } catch (const std::exception& error) {
        problem = std::string("The country table cannot be read: ") + error.what();
        return nullptr;
    }
}
