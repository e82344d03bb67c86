#pragma once

#include <cstddef>
#include <string>

// A site file is a few short lines; anything larger is not one and is not read.
inline constexpr std::size_t MAX_SITE_FILE_BYTES = 1 << 20;

// What reading the bytes of a site file came to.
struct SiteFileBytes {
    int systemError = 0;    // errno of the failed open, status or read; 0 when none failed
    bool directory = false; // the path names a directory: nothing read
    bool regular = true;    // an ordinary file, not a FIFO or a device
    bool tooLarge = false;  // more than MAX_SITE_FILE_BYTES: not read, or not to the end
    std::string bytes;      // what was read
};

// Reads the site file at host path `path` (the one reader of site files' bytes, for the dialog
// and the batch commands). With `regularOnly` the file is opened without blocking and anything
// but an ordinary file is refused unread (`regular` false), so that a FIFO or a device named in
// the dialog cannot hang it; without, FIFOs and devices are read as files are. A file over
// MAX_SITE_FILE_BYTES is not read past the limit. Never throws.
[[nodiscard]] SiteFileBytes ReadSiteFileBytes(const std::string& path, bool regularOnly);
