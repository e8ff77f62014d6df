#pragma once

#include "store/BackgroundReader.h"
#include "store/Statement.h"

#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>

namespace ferlo {

class ListModel;
class Session;

// Runs the search of a search box without holding up the window. Each
// change of the text starts a short delay again; when it ends, the first
// page of the list to show is read on the session's read connection, off
// the window's thread, and shown in the model. A search whose text has
// changed since is dropped, never shown; one stopped by a posting runs again
// once the posting has ended. The list tab and the picker window both use it.
class SearchRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 150;

    // `shown` runs after a search's first page is shown in `model` (the
    // list's colour, its first row).
    SearchRunner(Session& session, ListModel& model, std::function<void(const BoundSql& list)> shown,
                 QObject* parent = nullptr);
    ~SearchRunner() override;

    // The text changed: a search scheduled or under way is dropped and the
    // delay starts again. When it ends, `list` gives the list to search for
    // the box as it is then (nothing: no search, the caller showed a list
    // itself); a failure of `list` or of the read goes to `failed`.
    void schedule(std::function<std::optional<BoundSql>()> list, std::function<void(const std::exception&)> failed);
    // Drops the search scheduled or under way (the list was loaded
    // otherwise).
    void cancel();
    // A search is waiting for its delay or being read.
    bool isBusy() const;
    // Shows the search that is waiting or being read at once, read on the
    // window's thread: a choice is about to be made from the list's rows
    // (Enter right after the last key).
    void finishNow();

signals:
    // A search's first page is shown.
    void shown();

private:
    // The delay ended.
    void start();
    // The list to search for the box as it is now, into m_searched; false
    // when there is none.
    bool takeList();
    void submit();
    void received(BackgroundReader::Result result);
    // Shows the first page of m_searched, put into the model by `fill`;
    // a failure goes to the search's `failed`.
    void show(const std::function<void()>& fill);

    Session& m_session;
    ListModel& m_model;
    std::function<void(const BoundSql&)> m_shown;
    std::function<std::optional<BoundSql>()> m_list;
    std::function<void(const std::exception&)> m_failed;
    QTimer m_delay;
    BoundSql m_searched; // the list of the search being read
    std::optional<BackgroundReader::Ticket> m_ticket;
};

} // namespace ferlo
