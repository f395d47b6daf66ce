// Why a file could not be written: the path as the caller named it, and a kind with the
// system's error, for each front end to word in its language.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace files {

class FileError : public std::runtime_error {
public:
    enum class Kind {
        System,      // the system refused: code() says why ("No such file or directory")
        NotAFile,    // a block device or a socket, which no output replaces or writes into
        OtherLog,    // an existing file whose first line is not the header of the log
    };

    FileError(std::filesystem::path path, Kind kind, std::error_code code = {});

    const std::filesystem::path &path() const { return m_path; }
    Kind kind() const { return m_kind; }
    std::error_code code() const { return m_code; }
    // The system's reason for Kind::System ("Is a directory"); empty for the others.
    std::string reason() const;

private:
    std::filesystem::path m_path;
    Kind m_kind;
    std::error_code m_code;
};

// The error of the last failed C library call (errno).
std::error_code lastError();

// The reason a log is refused while another writer holds it: "another program is writing it".
std::error_code inUseError();

} // namespace files
