#pragma once

// A main window on a temporary program folder, with every message box and
// modal window answered by the test: messages are recorded (and answered
// with `confirmAnswer`), modal windows are driven by what the test queued
// for their type with whenShown<W>().

#include "TestSupport.h"

#include "app/windows/MainWindow.h"
#include "app/windows/TFormGiris.h"
#include "store/Posting.h"
#include "ui/Messages.h"
#include "ui/SearchRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace ferlo::test {

class Startup : public ::testing::Test {
public:
    // Lists plugged into the main window before it starts.
    std::function<void(TForm1&)> installLists;

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_locks.isValid());
        SetMessageHandler([this](MessageKind, const QString& text) {
            messages << text;
            return confirmAnswer;
        });
        SetModalHandler([this](QDialog& dialog) {
            const std::string type = typeid(dialog).name();
            auto it = drivers.find(type);
            if (it == drivers.end() || it->second.empty()) {
                ADD_FAILURE() << "unexpected window " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            auto driver = it->second.front();
            it->second.erase(it->second.begin());
            driver(dialog);
            return dialog.result();
        });
    }
    void TearDown() override
    {
        SetMessageHandler(nullptr);
        SetModalHandler(nullptr);
    }

    // Queues what a person does in the next window of type W.
    template <class W>
    void whenShown(std::function<void(W&)> act)
    {
        drivers[typeid(W).name()].push_back([act](QDialog& d) { act(static_cast<W&>(d)); });
    }

    // The same, the window shown and active first, as it is on the screen.
    template <class W>
    void whenShownActive(std::function<void(W&)> act)
    {
        whenShown<W>([act](W& w) {
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            act(w);
        });
    }

    void logIn(const QString& user, const QString& password)
    {
        whenShown<TFormGiris>([user, password](TFormGiris& w) {
            w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(user));
            w.Edit1->setText(password);
            w.BitBtn4->click();
        });
    }

    std::unique_ptr<TForm1> start()
    {
        StartOptions options;
        options.programFolder = m_home.path();
        options.lockFolder = m_locks.path();
        auto main = std::make_unique<TForm1>(options);
        if (installLists)
            installLists(*main);
        started = main->FormCreate();
        return main;
    }

    QString companyFile() const { return companyFilePath(m_home.path()); }

    void makeCompanyFile()
    {
        CreateCompanyFile(companyFile(), {"admin", "admin", "Yönetici"})->close();
    }

    // The company file with the test's rows, written by `fill` in one
    // posting before the main window opens the file.
    void makeCompanyFile(const std::function<void(Database&)>& fill)
    {
        makeCompanyFile();
        auto db = Database::open(companyFile());
        runPosting(*db, [&] { fill(*db); });
    }

    // Typing as a keyboard does, also letters QTest has no key for.
    static void typeKeys(QWidget* box, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c == QLatin1Char('\'') ? int(Qt::Key_Apostrophe) : 0, Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }

    // Types `keys` into a number box over its whole text, the box focused.
    static void typeNumber(QLineEdit* box, const char* keys)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    }

    // Waits until the text typed into a search box has been searched and
    // its rows shown (or the search dropped); false when it did not end.
    static bool settled(const SearchRunner* search)
    {
        return QTest::qWaitFor([search] { return !search->isBusy(); }, 10000);
    }

    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    QTemporaryDir m_home;
    QTemporaryDir m_locks;
    QStringList messages;
    bool confirmAnswer = true;
    bool started = false;
    std::map<std::string, std::vector<std::function<void(QDialog&)>>> drivers;
};


} // namespace ferlo::test
