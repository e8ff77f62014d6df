#pragma once

namespace ferlo {

// The addresses this program talks to, all in one place.

// The maker's web service: feedback messages and the program's new versions
// (HTTPS, ending in "/").
inline constexpr const char* ServiceAddress = "https://servis.ferlopro.com.tr/";
// Where a feedback message or an error report is posted, under the service.
inline constexpr const char* FeedbackPath = "tarni/tarn_grbld.php";
// The program's web page (a manual download of the setup, help).
inline constexpr const char* ProgramWebPage = "https://www.ferlopro.com.tr/";

} // namespace ferlo
