#pragma once
// FileTransaction: replaces several files together, as a careful editor saves. Each new
// text goes to a file of its own beside its place (a symbolic link's target, not the link)
// with the mode, and as far as the system allows the owner, of the file it replaces, and
// is flushed to disk; commit then renames each over its place. If a step of the commit
// fails, the files already replaced get their previous contents back, so a failure leaves
// every file as it was. Files that are not committed are removed.
//
// A file without any write permission, or one this process may not write, is read-only:
// nothing replaces it (the user has to say so by choosing another name).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FileTransaction {
public:
    FileTransaction() = default;
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;
    // Removes what was written and not committed.
    ~FileTransaction();

    // Writes text for path; path is not touched before commit. Throws EInOutError (the
    // system's error number, its text in words) when path is read-only or the new file
    // cannot be written.
    void write(const std::filesystem::path& path, std::string_view text);
    // path is removed at commit, when it exists.
    void remove(const std::filesystem::path& path);
    // Puts everything in place in the order given. Throws EInOutError when a step fails,
    // after undoing the steps before it.
    void commit();

private:
    struct Step {
        std::filesystem::path target;   // where the file goes (a link resolved)
        std::filesystem::path written;  // the new file; empty: remove target
        std::filesystem::path previous; // during commit: the replaced file, kept until the end
    };
    std::vector<Step> steps_;
};

// True when path names an existing file that a save must not replace: no write permission
// for anyone, or none for this process.
bool isReadOnlyFile(const std::filesystem::path& path);
