#pragma once

#include "session/ServiceHttp.h"
#include "ui/GeneralWindow.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ferlo {

class TForm1;

// What the feedback page and the update window need from outside; the
// openers fill it from the main window, tests replace its parts.
struct ServiceAccess {
    // The internet check with its message; false: stop.
    std::function<bool()> checkInternet;
    // The service's base address (https, ending in "/").
    QString serviceAddress;
    HttpOptions http;
    // The executable an update replaces.
    QString executable;
    // Starts the program again after an update, asking nothing.
    std::function<void()> restart;
    // Opens a web page (the manual download).
    std::function<void(const QString& url)> openUrl;
    // The update window's pauses: before starting, and on each caption
    // after a successful download (ms).
    int startDelayMs = 1000;
    int pauseMs = 2000;
};

ServiceAccess DefaultServiceAccess(TForm1& main);

// The general window's feedback page ("Geri Bildirim").
class FeedbackPage : public GeneralWindow {
    Q_OBJECT
public:
    FeedbackPage(TForm1& main, ServiceAccess access, const QString& message);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;     // the blinking line
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Gonder = nullptr; // "Gönder"
    QTimer* BlinkTimer = nullptr;

    void GonderClick();
    void BlinkTimerTick();

    static constexpr int MaxMessageLength = 250;

private:
    TForm1& m_main;
    ServiceAccess m_access;
    bool m_red = true;
};

// TFormGuncelle: the update window, downloading and installing the new
// version with a line of dots and a progress bar.
class TFormGuncelle : public QDialog {
    Q_OBJECT
public:
    TFormGuncelle(TForm1& main, ServiceAccess access);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;        // the dots
    QTimer* GecikmeTimerClock = nullptr; // the one-shot start
    QTimer* DotsTimer = nullptr;

    // The start: dots on, download and install; a failure is told and the
    // window closes.
    void GecikmeTimer();
    void DotsTimerTick();
    // True when the new version is installed and the restart asked for.
    bool DownloadAndInstall();
    void OfferManualDownload();

protected:
    void reject() override;

private:
    TForm1& m_main;
    ServiceAccess m_access;
    int m_dots = 0;
    bool m_cancelled = false;
};

void OpenFeedbackPage(TForm1& main, const ServiceAccess& access, const QString& message);
// "Güncelleme Yöntemleri": how to update by hand when the update fails.
void ShowUpdateMethods(QWidget* parent);
void OpenProgramUpdate(TForm1& main, const ServiceAccess& access);

} // namespace ferlo
