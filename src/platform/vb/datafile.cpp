/*
 * Reads the game's data files and saves them. Reading checks the path with stat, opens it without
 * blocking, checks it again through the open descriptor, then reads to the end under a size limit.
 * Reader walks that text with a single cursor, pos_, turning each comma- or line-separated value
 * into the kind asked for and naming the file in every error. Writer builds the text to save.
 * SaveFilesReplacing resolves links and checks every target, then writes each one through a synced
 * temporary file renamed over the old one.
 */
#include "platform/vb/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/vb/ascii.h"
#include "platform/vb/numbers.h"

namespace zv::vb {

namespace fs = std::filesystem;

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Closes a POSIX file descriptor when it goes out of scope.
class FileDescriptor {
public:
    // A negative fd from a failed open is held as it is and never closed, so an open's result can
    // be wrapped before it is checked.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now and returns errno of a failed close, or 0.
    int Close() {
        // fd_ becomes -1 before close returns, so the destructor never closes the descriptor a
        // second time, whether or not this close failed.
        int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Folders are sorted out before the regular-file test because they have a result of their own. A 2
// MiB file with maxBytes of 1 MiB is TooLarge, and a negative st_size is refused before the
// unsigned cast.
FileRead KindOf(const struct stat& info, std::uintmax_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return FileRead::Directory;
    if (!S_ISREG(info.st_mode)) return FileRead::NotRegular;
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return FileRead::TooLarge;
    }
    return FileRead::Read;
}

FileRead OpenFailure(int error) {
    // ENOTDIR comes from a path through a plain file, such as scores.dat/x, and counts as missing.
    if (error == ENOENT || error == ENOTDIR) return FileRead::Missing;
    if (error == EISDIR) return FileRead::Directory;
    return FileRead::Failed;
}

FileRead ReadOpenFile(int fd, std::uintmax_t maxBytes, std::string& content) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileRead::Failed;
        if (n == 0) return FileRead::Read;
        content.append(buffer.data(), static_cast<std::size_t>(n));
        // Checked after each chunk, so a file that grew since fstat is read at most one 64 KiB
        // chunk past maxBytes instead of whole.
        if (content.size() > maxBytes) return FileRead::TooLarge;
    }
}

std::string ReadWholeFile(const fs::path& path, const std::string& name) {
    std::string content;
    const FileRead result = ReadOrdinaryFile(path, kMaxDataFileBytes, content);
    if (result != FileRead::Read) throw RuntimeError(ReadFailureError(result), name);
    return content;
}

// What some editors write at the start of a text file saved as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Writes all of content; returns errno of the failure, or 0.
int WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

RuntimeError SaveError(int error, const std::string& name) {
    // Denied access or a read-only filesystem is error 70; anything else, such as a full disk, is
    // 75.
    bool denied = error == EACCES || error == EPERM || error == EROFS;
    return RuntimeError(denied ? ErrorNumber::PermissionDenied : ErrorNumber::PathFileAccessError,
                        name);
}

// Makes the rename itself durable. Best effort: the file is already complete under its name.
void SyncFolder(const fs::path& path) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

FileRead ReadOrdinaryFile(const fs::path& path, std::uintmax_t maxBytes, std::string& content) {
    // Cleared first so that every early return below leaves content empty.
    content.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return OpenFailure(errno);
    if (const FileRead kind = KindOf(info, maxBytes); kind != FileRead::Read) return kind;

    // Without blocking: a pipe swapped in since the look above opens at once, and is refused.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return OpenFailure(errno);
    // This second look goes through the descriptor, so it judges the file actually opened, not
    // whatever the path named at the first look.
    if (::fstat(file.Get(), &info) != 0) return FileRead::Failed;
    if (const FileRead kind = KindOf(info, maxBytes); kind != FileRead::Read) return kind;

    content.reserve(static_cast<std::size_t>(info.st_size));
    const FileRead result = ReadOpenFile(file.Get(), maxBytes, content);
    if (result != FileRead::Read) content.clear();
    return result;
}

ErrorNumber ReadFailureError(FileRead failure) {
    switch (failure) {
        case FileRead::Missing:
        case FileRead::Directory:
            return ErrorNumber::FileNotFound;
        case FileRead::Read:
        case FileRead::NotRegular:
        case FileRead::TooLarge:
        case FileRead::Failed:
            break;
    }
    return ErrorNumber::PathFileAccessError;
}

Reader Reader::Open(const fs::path& path) {
    std::string name = path.string();
    std::string content = ReadWholeFile(path, name);
    return Reader(std::move(content), std::move(name));
}

Reader::Reader(std::string content, std::string fileName)
    : content_(std::move(content)), fileName_(std::move(fileName)) {
    // The cursor starts past the mark, so the mark never becomes part of the first value.
    if (std::string_view(content_).starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

void Reader::Fail(ErrorNumber number) const {
    throw RuntimeError(number, fileName_);
}

Reader::Token Reader::NextToken() {
    // Line ends are skipped along with blanks, so blank lines yield nothing. "1,,2" still gives an
    // empty value, because the second comma is not skipped here.
    while (pos_ < content_.size() && (IsBlank(content_[pos_]) || IsLineEnd(content_[pos_]))) {
        ++pos_;
    }
    if (pos_ >= content_.size()) Fail(ErrorNumber::InputPastEndOfFile);
    return content_[pos_] == '"' ? ReadQuoted() : ReadUnquoted();
}

Reader::Token Reader::ReadQuoted() {
    std::string_view content = content_;
    std::size_t start = pos_ + 1;
    std::size_t close = content.find('"', start);
    if (close == std::string_view::npos) {
        // An unterminated quote takes the rest of the file; the next read then finds nothing left
        // and fails with error 62.
        pos_ = content.size();
        return {content.substr(start), true};
    }
    pos_ = close + 1;
    // Example: "a,b" x,3 gives a,b; the stray x is dropped along with the comma, and the next
    // value is 3.
    SkipPastSeparator();
    return {content.substr(start, close - start), true};
}

Reader::Token Reader::ReadUnquoted() {
    std::string_view content = content_;
    std::size_t start = pos_;
    std::size_t end = content.find_first_of(",\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    // Leading blanks were already passed by NextToken, so with trailing ones dropped "  12  ,x"
    // yields 12. The text views content_, and ReadText copies it.
    std::string_view text = content.substr(start, end - start);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    pos_ = end;
    SkipPastSeparator();
    return {text, false};
}

// Moves past whatever is left of the current value and the comma or line end that ends it.
void Reader::SkipPastSeparator() {
    while (pos_ < content_.size() && content_[pos_] != ',' && !IsLineEnd(content_[pos_])) ++pos_;
    if (pos_ >= content_.size()) return;
    if (content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
}

double Reader::NumberOf(const Token& token) const {
    // Only unquoted words count as Booleans; a quoted "#TRUE#" goes to ParseNumber like any other
    // text.
    if (!token.quoted) {
        if (EqualsIgnoringCase(token.text, "#true#")) return -1.0;
        if (EqualsIgnoringCase(token.text, "#false#")) return 0.0;
    }
    double number = 0.0;
    bool numeric = false;
    try {
        numeric = ParseNumber(token.text, number);
    } catch (const RuntimeError& error) {
        // ParseNumber's own error, such as overflow, is rethrown carrying this file's name.
        Fail(error.Number());
    }
    if (!numeric) Fail(ErrorNumber::TypeMismatch);
    return number;
}

Variant Reader::ReadVariant() {
    Token token = NextToken();
    // The quoted test comes before the empty one, so "" reads as an empty Text, while nothing
    // between commas reads as Empty.
    if (token.quoted) return Variant(token.text);
    if (token.text.empty()) return Variant();
    if (EqualsIgnoringCase(token.text, "#true#")) return Variant(true);
    if (EqualsIgnoringCase(token.text, "#false#")) return Variant(false);
    double number = 0.0;
    try {
        if (ParseNumber(token.text, number)) return Variant(number);
    } catch (const RuntimeError& error) {
        Fail(error.Number());
    }
    return Variant(token.text);
}

std::string Reader::ReadText() {
    return std::string(NextToken().text);
}

double Reader::ReadNumber() {
    return NumberOf(NextToken());
}

std::int16_t Reader::ReadInteger() {
    double number = ReadNumber();
    try {
        // A range error such as 6 for 40000 is rethrown naming this file; Fail never returns, so
        // no value is needed after the catch.
        return CInt(number);
    } catch (const RuntimeError& error) {
        Fail(error.Number());
    }
}

std::int32_t Reader::ReadLong() {
    double number = ReadNumber();
    try {
        return CLng(number);
    } catch (const RuntimeError& error) {
        Fail(error.Number());
    }
}

bool Reader::ReadBoolean() {
    // #TRUE# reads as -1 and so is True; 0.5 is True as well.
    return ReadNumber() != 0.0;
}

void Writer::Write(const Variant& value) {
    switch (value.GetKind()) {
        case Variant::Kind::Empty:
            // Empty is written as "" so the line still holds a value; it reads back as an empty
            // Text, not as Empty.
            Write(std::string_view());
            return;
        case Variant::Kind::Number:
            Write(value.ToNumber());
            return;
        case Variant::Kind::Text:
            Write(value.ToText());
            return;
        case Variant::Kind::Boolean:
            Write(value.ToBoolean());
            return;
    }
}

void Writer::Write(double number) {
    text_ += NumberText(number);
    EndLine();
}

void Writer::Write(std::int32_t number) {
    Write(static_cast<double>(number));
}

void Writer::Write(std::string_view text) {
    text_ += '"';
    // Example: say "hi" is written as "say 'hi'", one value with no inner quote.
    for (char c : text) text_ += c == '"' ? '\'' : c;
    text_ += '"';
    EndLine();
}

void Writer::Write(const std::string& text) {
    Write(std::string_view(text));
}

void Writer::Write(const char* text) {
    Write(std::string_view(text));
}

void Writer::Write(bool boolean) {
    text_ += boolean ? "#TRUE#" : "#FALSE#";
    EndLine();
}

void Writer::EndLine() {
    text_ += "\r\n";
}

bool MayReplace(const fs::path& path) {
    struct stat info {};
    // A missing file may be created; any other stat failure means no.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    // Mode 0444 is refused here even where faccessat would allow the write, as it does for a
    // privileged user.
    if ((info.st_mode & kAnyWrite) == 0) return false;
    // AT_EACCESS tests with the effective ids, the same ids the writes use.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

fs::path SavedFileOf(const fs::path& path) {
    // As many links as the system follows in one path (Linux's limit, SYMLOOP_MAX elsewhere).
    constexpr int kMaxLinks = 40;
    fs::path file = path;
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat info {};
        // lstat does not follow the link, so the loop stops at the first path that is no link,
        // including one that does not exist.
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error) return file;
        // A relative target is taken from the link's folder: cfg/a leading to ../b gives cfg/../b.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

namespace {

// Gives the new file the old one's owner and group, as far as this process may: only a
// privileged process may give a file away, but any owner may give it to a group it belongs to.
// What cannot be kept is this user's, which is no reason not to save.
void KeepOwner(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
    if (old.st_gid != ::getegid()) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Writes content to a new temporary file beside path and renames it over path.
void Replace(const fs::path& path, std::string_view content) {
    const std::string name = path.string();
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    fs::path temp = path;
    temp += ".tmp";
    // O_TRUNC overwrites a stale .tmp left by an earlier failed save; for a new file, 0666 is
    // reduced by the umask.
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0) throw SaveError(errno, name);

    int error = 0;
    if (existed) {
        // The new file is the old one with new content: same permissions, and the same owner
        // and group as far as this process may give them (saved either way).
        if (::fchmod(file.Get(), old.st_mode & 0777) != 0) error = errno;
        if (error == 0) KeepOwner(file.Get(), old);
    }
    // Each step runs only if every step before it succeeded, so error holds the first failure.
    if (error == 0) error = WriteAll(file.Get(), content);
    if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
    // Closed in every case; a close error counts only when nothing failed earlier.
    int closeError = file.Close();
    if (error == 0) error = closeError;
    // The rename is the last step, so until it succeeds the old file stays complete under its
    // name.
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw SaveError(error, name);
    }
    SyncFolder(path);
}

}  // namespace

void SaveFilesReplacing(std::initializer_list<FileToSave> files) {
    // A link stays a link: the file it leads to is the one replaced, in that file's folder.
    std::vector<fs::path> saved;
    // Every link is resolved and every target checked before the first write, so a refused file
    // stops the save with nothing written. A write failure later still leaves the earlier files
    // replaced.
    saved.reserve(files.size());
    for (const FileToSave& file : files) {
        saved.push_back(SavedFileOf(file.path));
        if (!MayReplace(saved.back())) {
            throw RuntimeError(ErrorNumber::PathFileAccessError, saved.back().string());
        }
    }
    auto path = saved.begin();
    // saved holds the resolved paths in the same order as files.
    for (const FileToSave& file : files) Replace(*path++, file.content);
}

void SaveFileReplacing(const fs::path& path, std::string_view content) {
    SaveFilesReplacing({{path, content}});
}

}  // namespace zv::vb
