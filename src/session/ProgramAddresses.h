#pragma once

#include <QString>

namespace ferlo {

// The addresses this program talks to and opens, all in one place.

// The maker's web service: feedback messages and the program's new versions
// (HTTPS, ending in "/").
inline constexpr const char* ServiceAddress = "https://servis.ferlopro.com.tr/";
// Where a feedback message or an error report is posted, under the service.
inline constexpr const char* FeedbackPath = "tarni/tarn_grbld.php";
// The program's web site: a manual download of the setup, the about page's
// link, the foot of the account summary.
inline constexpr const char* ProgramWebAddress = "https://www.ferlopro.com.tr";
// "&Program Bilgi Sayfası".
inline const QString ProgramInfoPageUrl = QString::fromLatin1(ProgramWebAddress) + QStringLiteral("/har_va/ozellik7.html");
// "&Yardım Videoları": the program's channel of help videos.
inline const QString HelpVideosUrl = QStringLiteral("https://www.youtube.com/@ferlopro");
// "Döviz Kuru": the central bank's exchange rates of the day.
inline const QString ExchangeRatesUrl = QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml");

} // namespace ferlo
