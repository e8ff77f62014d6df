#pragma once

#include "session/ServiceHttp.h"

#include <QString>

namespace ferlo {

// Where the program's new version comes from and what it replaces.
struct ProgramUpdate {
    // The running executable, replaced by the new version.
    QString executable;
    // The service's base address (https, ending in "/"); the new version is
    // the file named after the application title under it.
    QString serviceAddress;
    HttpOptions http;
};

enum class UpdateOutcome {
    Installed,      // the executable is the new version
    CheckFailed,    // the service did not confirm the file (HEAD)
    DownloadFailed, // the download failed or could not be written
    SizeMismatch,   // the bytes written are not the size announced
    InstallFailed,  // the new file could not take the executable's place
};

struct UpdateResult {
    UpdateOutcome outcome = UpdateOutcome::DownloadFailed;
    QString error; // what went wrong, for the error report
};

// The downloaded file's name, beside the executable.
inline constexpr const char* UpdateDownloadName = "pvt.BAK";

// Downloads the new version into "pvt.BAK" beside the executable, checks
// its size against the length the service announced, makes it executable
// and renames it over the executable in one step (a running copy keeps its
// open file). On any failure the installed program stays as it was and
// "pvt.BAK" is removed. `progress` sees each arrival and may stop the
// download by returning false.
UpdateResult DownloadAndInstall(const ProgramUpdate& update, const HttpProgress& progress = {});

} // namespace ferlo
