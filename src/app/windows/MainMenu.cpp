// The main window's menu, its web pages and its notification button.

#include "accounts/windows/AccountList.h"
#include "app/windows/FeedbackUpdate.h"
#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "platform/InternetState.h"
#include "session/ProgramAddresses.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace ferlo {

// Forwards to the namespace's free function of the same name. The qualified name is needed because
// an unqualified call here would find this member and call itself.
void TForm1::OfferFeedbackAfterFailure()
{
    ferlo::OfferFeedbackAfterFailure(*this);
}

void TForm1::buildMainMenu()
{
    // The internet check and the URL opener are members read at call time by
    // CheckInternetConnection and OpenUrlInBrowser. Because buildMainMenu fills them, it must run
    // before any internet check, including the one at the start of FormCreate.
    internetCheck = [] { return platform::isInternetConnected(); };
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // These are only the defaults: every menu item reaches a page through the openers member, so
    // assigning a new function to a member here changes what the item opens.
    openers.workingSettings = [](TForm1& main) { OpenWorkingSettings(main); };
    openers.companyRecord = [](TForm1& main) { OpenCompanyRecord(main); };
    openers.appearance = [](TForm1& main) { OpenAppearance(main); };
    openers.backup = [](TForm1& main) { OpenBackupPage(main); };
    openers.feedback = [](TForm1& main) { OpenFeedbackPage(main); };
    openers.update = [](TForm1& main) { OpenProgramUpdate(main); };
    openers.about = [](TForm1& main) { OpenAboutPage(main); };
    openers.yearlyMovements = [](Shell& shell, qint64 cariId) { OpenYearlyMovements(shell, cariId); };

    // An item that runs one of the openers (read when it runs, so that a
    // test's replacement counts).
    auto page = [this](std::function<void(TForm1&)> PageOpeners::*opener) {
        // The member pointer is resolved only when the action fires. Capturing the function's
        // value at this point would freeze the default opener.
        return [this, opener] { (openers.*opener)(*this); };
    };
    QMenuBar* bar = menuBar();

    QMenu* system = bar->addMenu(QStringLiteral("&Sistem"));
    // OpenUrlInBrowser checks the connection first and reports a browser failure under the given
    // tag.
    MenuItem28 = system->addAction(QStringLiteral("&Program Bilgi Sayfası"), this,
                                   [this] { OpenUrlInBrowser(ProgramInfoPageUrl, QStringLiteral("1mi28c")); });

    QMenu* settings = bar->addMenu(QStringLiteral("&Ayarlar"));
    MenuItem12 = settings->addAction(QStringLiteral("İş Yeri Ünvanı"), this, page(&PageOpeners::companyRecord));
    N66 = settings->addSeparator();
    MenuItem49 = settings->addAction(QStringLiteral("Kullanıcılar"), this, &TForm1::MenuItem49Click);
    N17 = settings->addSeparator();
    MenuItem32 = settings->addAction(QStringLiteral("&Çalışma Ayarları"), this, page(&PageOpeners::workingSettings));
    N12 = settings->addSeparator();
    MenuGorsel = settings->addAction(QStringLiteral("Görsel Ayarlar"), this, page(&PageOpeners::appearance));
    settings->addSeparator();
    // RestartProgram goes through the close query, so a declined confirmation or an unbalanced
    // instalment plan restarts nothing.
    MenuItem57 = settings->addAction(QStringLiteral("&Yeniden Başlat"), this, [this] { RestartProgram(); });
    // The administrator's items show after the administrator's login.
    for (QAction* a : {MenuItem12, N66, MenuItem49, N17, MenuItem32, N12})
        a->setVisible(false);

    // Backup and feedback are plain actions on the bar itself rather than menus, so their
    // triggered signal is connected directly.
    MenuYedek = bar->addAction(QStringLiteral("&Yedek"));
    connect(MenuYedek, &QAction::triggered, this, page(&PageOpeners::backup));
    MenuGeriBildirim = bar->addAction(QStringLiteral("&Geri Bildirim"));
    connect(MenuGeriBildirim, &QAction::triggered, this, page(&PageOpeners::feedback));

    QMenu* help = bar->addMenu(QStringLiteral("Ya&rdım"));
    MenuItem19 = help->addAction(QStringLiteral("&Yardım Videoları          "), this,
                                 [this] { OpenUrlInBrowser(HelpVideosUrl, QStringLiteral("1mi19c")); });
    MenuHakkinda = help->addAction(QStringLiteral("&Program Hakkında"), this, page(&PageOpeners::about));
    // The update item reaches OpenProgramUpdate through the openers member, like the other page
    // items.
    MenuGuncelle = help->addAction(QStringLiteral("Programı &Güncelle ( ÜCRETSİZ )"), this, page(&PageOpeners::update));
    MenuItem22 = help->addAction(QStringLiteral("Güncelleme Yöntemleri"), this, &TForm1::MenuItem22Click);

    // Esc itself goes through the key dispatcher, which closes the window.
    MenuCikis = bar->addAction(QStringLiteral("&Çıkış ( Esc )"));
    // close() enters closeEvent, which after set-up hands the work to FormCloseQuery; the window
    // is not closed directly here.
    connect(MenuCikis, &QAction::triggered, this, [this] { close(); });

    // The top right corner: the notification button and the lock button.
    auto* corner = new QWidget(this);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    BitBtnMesaj = new QPushButton(corner);
    BitBtnMesaj->setObjectName(QStringLiteral("BitBtnMesaj"));
    BitBtnMesaj->setIcon(QIcon::fromTheme(QStringLiteral("mail-unread")));
    // When the icon theme has no "mail-unread" picture, the button shows a text caption instead,
    // so it is never blank.
    if (BitBtnMesaj->icon().isNull())
        BitBtnMesaj->setText(QStringLiteral("Bildirim"));
    BitBtnMesaj->setToolTip(QStringLiteral("Son Bildirimi Göster"));
    connect(BitBtnMesaj, &QPushButton::clicked, this, &TForm1::BitBtnMesajClick);
    BitBtn16 = new QPushButton(QStringLiteral("Kilitle"), corner);
    BitBtn16->setObjectName(QStringLiteral("BitBtn16"));
    BitBtn16->setToolTip(QStringLiteral("Ekranı Kilitle - F11"));
    connect(BitBtn16, &QPushButton::clicked, this, &TForm1::BitBtn16Click);
    cornerLayout->addWidget(BitBtnMesaj);
    cornerLayout->addWidget(BitBtn16);
    bar->setCornerWidget(corner, Qt::TopRightCorner);
}

AccountListLinks TForm1::accountListLinks()
{
    AccountListLinks links;
    // The account list receives callbacks instead of the window. The yearly-movements callback
    // reads openers at call time, so a replaced opener counts here too.
    links.openYearlyMovements = [this](qint64 cariId) { openers.yearlyMovements(*this, cariId); };
    links.openExchangeRates = [this] { OpenUrlInBrowser(ExchangeRatesUrl, QStringLiteral("1kbil_")); };
    return links;
}

// A missing connection is announced by CheckInternetConnection and ends the call silently. A false
// return from openUrl is reported with the tag prefixed to the message and the address. A thrown
// exception is reported under the tag.
void TForm1::OpenUrlInBrowser(const QString& url, const QString& tag)
{
    try {
        if (!CheckInternetConnection(true))
            return;
        if (!openUrl(QUrl(url)))
            ReportError(tag + QStringLiteral("Tarayıcı açılamadı: ") + url);
    } catch (const std::exception& e) {
        ReportError(tag, e);
    }
}

void TForm1::MenuItem22Click()
{
    ShowUpdateMethods(this);
}

void TForm1::BitBtnMesajClick()
{
    // Re-shows the last notification using the popup's current timer interval, title and text.
    // m_popup is created in the constructor, so it exists whenever this button does.
    NotificationPopup& popup = *m_popup;
    popup.showNotification(popup.Timerpopup->interval(), popup.title(), popup.text());
    const QRect frame = frameGeometry();
    // Puts the popup 320 pixels left of the window's right edge and 55 below its top. For example,
    // a frame at left 100, width 1280 and top 50 gives position (1060, 105).
    popup.move(frame.left() + frame.width() - 320, frame.top() + 55);
}

} // namespace ferlo
