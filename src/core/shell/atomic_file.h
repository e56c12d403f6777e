#pragma once
// Replacing a file the user named (a PDF, an exported workbook) so that a failure never
// costs the file that was there: the new content goes into a temporary file in the same
// folder, every write and the close are checked, the data is synced, and only then is the
// temporary file renamed over the target. Until that rename the old file is untouched;
// after a failure the temporary file is removed.
#include <string>
#include <string_view>

namespace ruvanta {

class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();  // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside the target. Refuses a target that exists and is
    // not a regular file (a folder, a device, a pipe). False with a Korean reason in `error`.
    bool open(std::string& error);
    // The temporary file, for a library that writes to a path of its own.
    const std::string& temporaryPath() const { return temp_; }
    // Appends bytes to the temporary file.
    bool write(std::string_view bytes, std::string& error);
    // Syncs and closes the temporary file and renames it over the target.
    bool commit(std::string& error);

private:
    void discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// The whole of `bytes` as the new content of `path`, through a ReplacingFile.
bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error);

// A Korean description of a file-system error number (ENOSPC, EACCES...), with the
// system's own text after it.
std::string fileErrorText(int errorNumber);

}  // namespace ruvanta
