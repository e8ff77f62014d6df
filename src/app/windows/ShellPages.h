#pragma once

#include <QString>
#include <QtGlobal>

namespace ferlo {

class Shell;
class TForm1;

// The main window's own windows and general-window pages, each built in
// its own file; the main menu and the keys open them through these.

// "&Çalışma Ayarları" (administrator, after the password).
void OpenWorkingSettings(TForm1& main);
// "İşyeri Bilgileri": the company's own record.
void OpenCompanyRecord(TForm1& main);
// "Görsel Ayarlar".
void OpenAppearance(TForm1& main);

// "&Geri Bildirim": the feedback page; `message` pre-filled when given.
void OpenFeedbackPage(TForm1& main, const QString& message = QString());
// After a failure the person may tell the makers about it.
void OfferFeedbackAfterFailure(TForm1& main);
// "Programı &Güncelle ( ÜCRETSİZ )".
void OpenProgramUpdate(TForm1& main);

// "Senelik Hareketleri" (Ctrl+G) of an account.
void OpenYearlyMovements(Shell& shell, qint64 cariId);
// "HESAP ÖZETİ KAYDET": an account's HTML summary written to a file.
void OpenAccountSummaryPage(Shell& shell, qint64 cariId);
// "&Yedek": "YEDEK AL".
void OpenBackupPage(TForm1& main);
// "&Program Hakkında": "HAKKINDA".
void OpenAboutPage(TForm1& main);

} // namespace ferlo
