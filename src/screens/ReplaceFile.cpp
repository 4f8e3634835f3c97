/*
 * Writes the new bytes to a temporary file beside the target and renames it over the target only
 * when every write step succeeded.
 */
#include "screens/ReplaceFile.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The system's word for the failure just seen, or a plain one when it left none.
std::string LastError(const char* fallback) {
    // Each step clears errno first, so a nonzero value comes from that step, not from earlier
    // calls.
    return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, const TByteSink& sink,
                 std::string* reason) {
    const std::string temporary = path + ".tmp";
    std::string why;
    std::error_code ec;
    fs::remove(temporary, ec); // a leftover of an earlier failure
    bool written = false;
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = LastError("the file could not be created");
        } else {
            errno = 0;
            if (sink)
                written = sink(out, bytes);
            else
                written = bool(out.write(bytes.data(), std::streamsize(bytes.size())));
            // Flushing and closing before the final check catches buffered bytes that fail to
            // reach the disk.
            written = written && out.flush();
            out.close();
            written = written && !out.fail();
            if (!written) why = LastError("the file could not be written");
        }
    }
    if (written) {
        fs::rename(temporary, path, ec);
        if (!ec) return true;
        why = ec.message();
    }
    // Reached on any failure. The reason was captured before this remove reuses ec.
    fs::remove(temporary, ec);
    if (reason) *reason = why;
    return false;
}
