#pragma once

#include "session/Session.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"

#include <QWidget>
#include <vector>

namespace ferlo {

// The main window as a subsystem's windows and lists see it, for the
// benchmarks of windows: a session on a company file, the lists plugged in
// shown in a plain window (the first one is the active list), the keys and
// the notification pop-up. Windows draw offscreen.
class BenchShell : public Shell {
public:
    BenchShell(const QString& programFolder, MainTab tab) : m_session(programFolder), m_tab(tab), m_popup(&m_main)
    {
        m_session.openCompanyFile();
        m_session.LoadSettingsRecord();
        m_main.resize(1366, 768);
    }

    Session& session() override { return m_session; }
    QWidget* mainWidget() override { return &m_main; }
    ListTab* addList(MainTab, ListSpec definition, const QString&) override
    {
        auto* list = new ListTab(*this, std::move(definition), &m_main);
        list->resize(m_main.size());
        m_lists.push_back(list);
        return list;
    }
    void addPage(MainTab, QWidget*, std::function<void()>, std::function<void()>) override {}
    void RestartProgram() override {}
    bool AskAdministratorPassword() override { return true; }
    ListTab* list(const QString& name) const override
    {
        for (ListTab* l : m_lists)
            if (l->definition().name == name)
                return l;
        return nullptr;
    }
    ListTab* activeList() const override { return m_lists.empty() ? nullptr : m_lists.front(); }
    MainTab currentTab() const override { return m_tab; }
    void showMainTab(MainTab) override {}
    void RefreshViews() override {}
    void UpdateCaption() override {}
    KeyDispatcher& keys() override { return m_keys; }
    void ShowTimedNotification(int, const QString&, const QString&) override {}
    NotificationPopup* notification() override { return &m_popup; }

private:
    Session m_session;
    MainTab m_tab;
    QWidget m_main;
    NotificationPopup m_popup;
    KeyDispatcher m_keys;
    std::vector<ListTab*> m_lists;
};

} // namespace ferlo
