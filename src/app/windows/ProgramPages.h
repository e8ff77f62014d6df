#pragma once

#include <QString>

namespace ferlo {

// The web pages the main window opens in the browser. The program's own
// pages sit on its web site; the exchange rates are the central bank's.
inline const QString ProgramWebSite = QStringLiteral("https://www.ferlopro.com");
// "&Program Bilgi Sayfası".
inline const QString ProgramInfoPageUrl = ProgramWebSite + QStringLiteral("/har_va/ozellik") + QStringLiteral("7") +
                                         QStringLiteral(".html");
// "&Yardım Videoları": the program's channel of help videos.
inline const QString HelpVideosUrl = QStringLiteral("https://www.youtube.com/@ferlopro");
// "Döviz Kuru": the central bank's exchange rates of the day.
inline const QString ExchangeRatesUrl = QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml");

} // namespace ferlo
