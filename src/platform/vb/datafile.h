#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"

namespace zv::vb {

/// @brief The largest data file read: the largest the game writes, the high-score table, is
/// well under a kilobyte, so a file over a mebibyte is none of its files.
inline constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{1} << 20;

/// @brief What ReadOrdinaryFile found.
enum class FileRead {
    Read,        ///< the content is the whole file
    Missing,     ///< no such file, or a path through something that is no folder
    Directory,   ///< a folder
    NotRegular,  ///< a named pipe, a device, a socket: nothing that is read like a file
    TooLarge,    ///< more bytes than the caller takes
    Failed,      ///< anything else (no permission, a name too long, a read error)
};

/// @brief Reads the whole of an ordinary file of at most maxBytes into content, without ever
/// waiting on it.
///
/// A named pipe would make the reader wait for a writer, a device such as /dev/zero would never
/// end: the path is looked at first (links followed) and only an ordinary file is opened; it is
/// opened without blocking and looked at again through the open file, so that a pipe put in its
/// place meanwhile is refused as well. The size is checked before anything is read, and the
/// reading stops past maxBytes should the file grow meanwhile. content is left empty unless
/// the result is FileRead::Read.
FileRead ReadOrdinaryFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                          std::string& content);

/// @brief The run-time error for a file that ReadOrdinaryFile could not read, the same for every
/// file the program reads: a missing file or a folder is error 53 (File not found); anything
/// else that is no ordinary file (a named pipe, a device, a socket), a file larger than the
/// reader takes, and every other failure (no permission to read it, a name too long, a read
/// error) are error 75 (Path/File access error). Not to be called with FileRead::Read.
ErrorNumber ReadFailureError(FileRead failure);

/// @brief Reads the values of a data file one at a time, in file order.
///
/// The syntax: a UTF-8 byte-order mark at the start of the file, which some editors write, is
/// skipped. Values are separated by a comma or a line end (CR LF, LF or CR). Blanks (space,
/// tab) before a value are skipped, and so are line ends where a value would start, so blank
/// lines make no values. A value that begins with a double quote is the text up to the next
/// double quote (commas and line ends inside belong to it; an unterminated quote runs to the end
/// of the file), and whatever follows it up to the next comma or line end is skipped. Any other
/// value runs up to the next comma or line end, trailing blanks removed; nothing between two
/// commas ("1,,2") is an empty value. The values after the last one read are never looked at.
///
/// Each read takes one value and converts it to the kind asked for:
/// - ReadVariant: a quoted value is a Text, #TRUE#/#FALSE# (any case) a Boolean, a value that
///   reads as a number (ParseNumber) a Number, an empty value Empty, anything else a Text.
/// - ReadText: the text of the value; unquoted values as they stand ("#TRUE#" stays "#TRUE#").
/// - ReadNumber: a number; #TRUE# is -1 and #FALSE# 0; a quoted text that reads as a number
///   gives that number. Any other value, the empty value included, is error 13 (Type mismatch):
///   we refuse text that is no number rather than read it as 0.
/// - ReadInteger, ReadLong: the number as ReadNumber reads it, taken to 16 or 32 bits by CInt or
///   CLng (to the nearest, ties to the even one); outside the range error 6 (Overflow).
/// - ReadBoolean: #TRUE#/#FALSE#, or a number (True when not 0); anything else error 13.
///
/// Reading when no value is left is error 62 (Input past end of file). A number too large for
/// a double is error 6. Every error thrown carries the file's name.
class Reader {
public:
    /// @brief Reads the whole file at path (ReadOrdinaryFile, up to kMaxDataFileBytes). A file
    /// it cannot read is the error ReadFailureError gives, naming it: 53 for a missing file or
    /// a directory, 75 for anything else (no ordinary file, larger than kMaxDataFileBytes, not
    /// readable by this user).
    static Reader Open(const std::filesystem::path& path);

    /// @brief Reads from content, the whole text of a file; fileName names it in errors.
    Reader(std::string content, std::string fileName);

    Variant ReadVariant();
    std::string ReadText();
    double ReadNumber();
    std::int16_t ReadInteger();
    std::int32_t ReadLong();
    bool ReadBoolean();

private:
    struct Token {
        std::string_view text;
        bool quoted = false;
    };

    Token NextToken();
    Token ReadQuoted();
    Token ReadUnquoted();
    void SkipPastSeparator();
    double NumberOf(const Token& token) const;
    [[noreturn]] void Fail(ErrorNumber number) const;

    std::string content_;
    std::string fileName_;
    std::size_t pos_ = 0;
};

/// @brief Builds the text of a data file, one value per line, every line ending with CR LF.
///
/// A text is written in double quotes, a number in plain decimal with a point (NumberText, never
/// the locale's form), a Boolean as #TRUE# or #FALSE#, and an Empty value as "" (an empty
/// text), so that the file always holds one value per line. The format has no escape for a
/// double quote inside a text: each one is written as an apostrophe ('), so that the file reads
/// back with the same number of values.
class Writer {
public:
    void Write(const Variant& value);
    void Write(double number);
    /// A whole number; also takes the 16-bit fields without an ambiguous call.
    void Write(std::int32_t number);
    void Write(std::string_view text);
    void Write(const std::string& text);
    /// A literal text: without this overload a const char* would be written as a Boolean.
    void Write(const char* text);
    void Write(bool boolean);

    /// @brief The text of the file written so far.
    const std::string& Text() const { return text_; }

private:
    void EndLine();

    std::string text_;
};

/// @brief A file to save: where, and its whole new content.
struct FileToSave {
    std::filesystem::path path;
    std::string_view content;
};

/// @brief Whether the program may replace the existing file at path: this user may write it and
/// it is not marked read-only (it has at least one write permission bit; a file without any
/// stays as it is, whoever runs the program). A file that does not exist may be created.
bool MayReplace(const std::filesystem::path& path);

/// @brief The file that saving to path replaces: path itself, or, where path is a symbolic
/// link, the file it leads to (through links to links, each relative one taken from the folder
/// of the link, as far as the system follows links in a path). The file need not exist: a link
/// that leads nowhere leads to the file that saving creates. Where the links go round in a
/// loop, or on past the system's limit, the last link reached is returned, and saving to it
/// fails.
std::filesystem::path SavedFileOf(const std::filesystem::path& path);

/// @brief Replaces each file by its content, in order, without ever leaving one half-written.
///
/// A path that is a symbolic link stays one: the file it leads to (SavedFileOf) is the one
/// replaced, in its own folder, and the errors below name that file. First every existing file
/// is checked with MayReplace: if one may not be replaced, error 75 (Path/File access error)
/// naming it is thrown before anything is written. Then each file is written to its name +
/// ".tmp" in the same folder, flushed to the disk, given the old file's permission bits (and
/// owner, where the process may set it), and renamed over the old file; a file that did not
/// exist is created so. On a failure the file being saved stays whole, its temporary file is
/// removed, the files after it are not written, and a RuntimeError naming it is thrown: error
/// 70 (Permission denied) when access is denied, error 75 otherwise.
void SaveFilesReplacing(std::initializer_list<FileToSave> files);

/// @brief SaveFilesReplacing for one file.
void SaveFileReplacing(const std::filesystem::path& path, std::string_view content);

}  // namespace zv::vb
