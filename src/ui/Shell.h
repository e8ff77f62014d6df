#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace ferlo {

class KeyDispatcher;
class ListTab;
class NotificationPopup;
class Session;
struct ListSpec;

// The face of the main window that a subsystem's windows see: its main
// tabs and their lists, the refresh of the views, the key dispatcher, the
// notification pop-up and the session. The main window implements it.
class Shell {
public:
    enum MainTab {
        TabFatura, TabIrsaliye, TabSiparis, TabTeklif, TabCekSenet,
        TabCari, TabStok, TabBanka, TabKasa, TabHizliSatis, MainTabCount
    };

    virtual Session& session() = 0;
    // The main window itself: the parent of the windows and messages a
    // subsystem opens over it.
    virtual QWidget* mainWidget() = 0;

    // Plugs a list into a main tab; with a sub-caption it becomes one of
    // the tab's sub-tabs. Lists are plugged in before the program starts.
    virtual ListTab* addList(MainTab tab, ListSpec definition, const QString& subCaption = QString()) = 0;
    // Plugs a page of a subsystem's own (the till) into a main tab that has
    // no list; `shown` runs each time the tab comes into view, `exitSave`
    // (when given) with the exit save of the window's layout.
    virtual void addPage(MainTab tab, QWidget* page, std::function<void()> shown,
                         std::function<void()> exitSave = {}) = 0;
    // The list of that name (its key context); null when there is none.
    virtual ListTab* list(const QString& name) const = 0;
    // The list of the visible main tab (none on the till).
    virtual ListTab* activeList() const = 0;
    virtual MainTab currentTab() const = 0;
    virtual void showMainTab(MainTab tab) = 0;

    // Every list shows the file as it is now: the visible one is opened
    // again on its row, the others when they are next shown. Runs by itself
    // after every committed posting.
    virtual void RefreshViews() = 0;
    // The window caption, which names the current account on its tab.
    virtual void UpdateCaption() = 0;

    virtual KeyDispatcher& keys() = 0;
    // Closes the program and starts it again (the till after many sales).
    virtual void RestartProgram() = 0;
    // The administrator password question; true when the action may go on
    // (at once when no password is set).
    virtual bool AskAdministratorPassword() = 0;
    // The last step of the set-up after login; the subsystem that owns it
    // (the announcement of papers falling due) puts its own here. A shell
    // without a login (a benchmark's) has none.
    virtual void setLastLoginStep(std::function<void()>) {}
    // After an action failed again, the person may tell the makers about it
    // (the feedback page). A shell without that page (a benchmark's) offers
    // nothing.
    virtual void OfferFeedbackAfterFailure() {}
    virtual void ShowTimedNotification(int milliseconds, const QString& title, const QString& text) = 0;
    virtual NotificationPopup* notification() = 0;

    // The session's error report.
    void ReportError(const QString& text);
    void ReportError(const QString& tag, const std::exception& error);

    // A save, delete or posting the person started has failed (and rolled
    // back): one message over `parent` tells so whatever the report's flags
    // say. A company file busy in another program is told as such (the save
    // can be tried again); any other error as the report words it, or as
    // `message` where the window has a text of its own. The report then
    // gets the text as every caught error does.
    void ReportFailure(const QString& tag, const std::exception& error, QWidget* parent,
                       const QString& message = QString());
    static inline const QString FileBusyMessage =
        QStringLiteral("Firma Dosyası Şu Anda Başka Bir Program Tarafından Kullanılıyor. Kayıt Yapılamadı; "
                       "Biraz Sonra Tekrar Deneyebilirsiniz.");
    static inline const QString FailureLead = QStringLiteral("İşlem Yapılamadı!\n");

protected:
    ~Shell() = default;
};

} // namespace ferlo
