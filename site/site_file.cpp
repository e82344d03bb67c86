#include "site/site_file.h"

#include "orbit/errors.h"
#include "results/filespec.h"
#include "site/site_reader.h"
#include "site/site_records.h"
#include "ui/toolkit.h"

namespace {

constexpr Rectangle NOT_A_SITE_FILE_BOX{12, 10, 14, 70}; // screen rows and columns
constexpr int ANSWER_TRY_AGAIN = 1;                      // the first label

} // namespace

SiteRead ReadSiteFile(const std::string& fileSpec) {
    try {
        // Missing, unreadable, too large or not a regular file: rejected like damaged records.
        const SiteFileBytes read = ReadSiteFileBytes(HostPath(fileSpec), true);
        if (read.systemError == 0 && !read.directory && read.regular && !read.tooLarge) {
            const SiteParse parse = ParseSiteRecords(read.bytes);
            if (parse.error == 0)
                return {SiteReadResult::Loaded, parse.site};
        }
    } catch (const RuntimeError&) {
        // A file specification that names no host path: rejected like damaged records.
    }
    const int answer =
        ShowAlert(PRINT_CENTRED, "The selected file is NOT a Site File, or is corrupt.",
                  NOT_A_SITE_FILE_BOX, "Try Again", "Quit", "");
    return {answer == ANSWER_TRY_AGAIN ? SiteReadResult::TryAgain : SiteReadResult::NotLoaded, {}};
}
