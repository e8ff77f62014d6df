#pragma once

#include "cheques_instalments/InstalmentRecords.h"
#include "cheques_instalments/InstalmentTabRules.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;

namespace ferlo {

class ListTab;
class Shell;

// The plan list's name (its key context).
inline constexpr char InstalmentTabName[] = "Cari/Taksit";

// The instalment tab "Taksit": the plans of the account list's current
// account over the rows of the plan in view, their totals and commands.
// Every time a plan comes into view it is checked; a plan that does not
// add up holds the person on it (the session's InstalmentPlanUnbalanced)
// until it is corrected or deleted. Kept as a child of the plan list.
class InstalmentTab : public QObject {
public:
    static inline const QString ObjectName = QStringLiteral("instalmentTab");
    InstalmentTab(Shell& shell, ListTab& plans);

    Shell& shell;
    ListTab& plans; // DBGridTaksit
    ListTab* lines = nullptr; // DBGridTaksitler, under the plans

    // The plan tool bar and its pop-up menu.
    QMenu* newPlanMenu = nullptr;      // PopTaksitMenu
    QAction* newDebitPlan = nullptr;   // "&Taksitli Borç Ekle", F1
    QAction* newCreditPlan = nullptr;  // "T&aksitli Alacak Ekle", F2
    QAction* addPlan = nullptr;        // Ctrl+1: the new-plan menu
    QAction* changePlan = nullptr;     // Ctrl+2, double click
    QAction* deletePlan = nullptr;     // Ctrl+3
    QAction* goToInvoice = nullptr;    // "İlgili Fatura Kaydını Göster"
    QAction* showAll = nullptr;        // after a go-to: every plan of the account
    // The row tool bar and its pop-up menu.
    QAction* addLine = nullptr;        // Ctrl+5
    QAction* changeLine = nullptr;     // Ctrl+6, double click
    QAction* deleteLine = nullptr;     // Ctrl+7
    QAction* collectPay = nullptr;     // Ctrl+9: the collect/pay menu
    QAction* collectPayItem = nullptr; // the row menu's "Tahsilat Yap" / "Ödeme Yap"
    QMenu* settleMenu = nullptr;       // PopTaksit_Ta_Od
    std::vector<QAction*> settleItems; // its six items, collections first in each group
    // Totals: of the account's plans, and of the plan in view.
    QLineEdit* planBorc = nullptr;
    QLineEdit* planAlacak = nullptr;
    QLineEdit* lineBorc = nullptr;
    QLineEdit* lineAlacak = nullptr;
    QLineEdit* lineKalan = nullptr;
    QLabel* dueDays = nullptr;         // days to the selected row's due date
    QAction* accountListItem = nullptr; // "Cari'nin Taksit Hesabını Aç"

    // The plan in view (found again after every refresh), the plan that
    // holds the person, and whether the check of the plan in view warned.
    qint64 currentPlanId = 0;
    qint64 unbalancedPlanId = 0;
    bool planProblem = false;
    InstalmentPlanTotals totals;

    // LoadAccountInstalmentPlans: every plan of the account list's current
    // account (the reload of the plan list).
    BoundSql loadPlans();
    // A plan came into view: back to the plan that holds the person, if
    // any, then the check of the plan in view.
    void planChanged();
    // UpdateInstalmentButtons: the collect/pay button and the due days.
    void updateLineButtons();
    // The account whose plans the tab shows.
    qint64 account() const { return m_loadedFor; }
    // A go-to's plan shown alone (the account list narrowed to its
    // account), with the row found current; "Tümü" brings the other plans.
    void showFound(const InstalmentGoTo& found);

private:
    void build();
    void buildPlanCommands();
    void buildLineCommands();
    void buildKeys();
    void checkPlan(qint64 planId);
    void emptyPlan();
    void showLines(qint64 planId, const char* order, qint64 keepLineId);
    void showPlanTotals();
    std::optional<InstalmentPlanRecord> currentPlan() const;
    std::optional<InstalmentLineRecord> currentLine() const;
    bool mayWork() const;
    // The commands.
    void popNewPlanMenu(bool atMouse);
    void newPlan(PlanSide side);
    void changeCurrentPlan();
    void deleteCurrentPlan();
    void addInstalment();
    void changeCurrentLine();
    void deleteCurrentLine();
    void popSettleMenu(bool atMouse);
    void settle(const QString& column, const QString& title, const QString& direction, bool bank);
    void showAllPlans();
    // Runs a command; a failure refreshes the views and is reported.
    void guarded(const char* tag, const std::function<void()>& command);

    qint64 m_loadedFor = 0;         // the account whose plans are shown
    bool m_checking = false;        // a check is running: a return to the held plan checks nothing twice
    const char* m_nextLineOrder = nullptr; // the row order of the next check (a load of the plans)
};

// The instalment tab; null before InstallInstalmentTab.
InstalmentTab* FindInstalmentTab(Shell& shell);

// "Cari'nin Taksit Hesabını Aç": the plan tab of the account list's
// current account, loaded anew and brought to the front (nothing for an
// empty account list).
void OpenAccountInstalments(Shell& shell);

} // namespace ferlo
