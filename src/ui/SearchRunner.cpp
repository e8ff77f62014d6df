/*
 * Debounces a search box. schedule drops any pending work, stores the list builder and failure
 * callback, and restarts a single-shot timer. On timeout the list is built, and its first page is
 * submitted to the session's background reader under a ticket. The ticket marks the only read
 * whose result may be shown; cancel clears it, so late results are ignored. Every outcome goes
 * through show, which fills the model, calls the shown callback and emits shown, or passes an
 * exception to failed.
 */
#include "ui/SearchRunner.h"

#include "session/Session.h"
#include "ui/ListModel.h"

namespace ferlo {

SearchRunner::SearchRunner(Session& session, ListModel& model, std::function<void(const BoundSql&)> shown,
                           QObject* parent)
    : QObject(parent), m_session(session), m_model(model), m_shown(std::move(shown))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &SearchRunner::start);
}

SearchRunner::~SearchRunner()
{
    // Drops a read under way, so no result is taken for a runner that is gone.
    cancel();
}

void SearchRunner::schedule(std::function<std::optional<BoundSql>()> list,
                            std::function<void(const std::exception&)> failed)
{
    cancel();
    m_list = std::move(list);
    m_failed = std::move(failed);
    m_delay.start();
}

void SearchRunner::cancel()
{
    m_delay.stop();
    if (!m_ticket)
        return;
    // Without a reader, only the ticket is dropped.
    if (BackgroundReader* reader = m_session.reader())
        reader->cancel(*m_ticket);
    m_ticket.reset();
}

bool SearchRunner::isBusy() const
{
    return m_delay.isActive() || m_ticket.has_value();
}

void SearchRunner::finishNow()
{
    if (!isBusy())
        return;
    // Read before cancel, which stops the timer. If a read was already under way, m_searched
    // already holds its list.
    const bool waiting = m_delay.isActive();
    cancel();
    // After cancel isBusy is false, so only an empty list or a failure stops here.
    if (waiting && !takeList())
        return;
    show([this] {
        // setQuery reads synchronously on the window's thread, so the rows are there when this
        // returns.
        m_model.setDatabase(m_session.db());
        m_model.setQuery(m_searched);
    });
}

void SearchRunner::start()
{
    if (takeList())
        submit();
}

bool SearchRunner::takeList()
{
    std::optional<BoundSql> list;
    try {
        list = m_list();
    } catch (const std::exception& e) {
        m_failed(e);
        return false;
    }
    // Nothing to search, or the caller began another search meanwhile.
    if (!list || isBusy())
        return false;
    m_searched = std::move(*list);
    return true;
}

void SearchRunner::submit()
{
    BackgroundReader* reader = m_session.reader();
    if (!reader)
        return; // no company file: nothing to search
    // Only the first page is read; the callback runs with this object as its context.
    m_ticket = reader->read(ListModel::firstPageQuery(m_searched), this,
                            [this](BackgroundReader::Result result) { received(std::move(result)); });
}

void SearchRunner::received(BackgroundReader::Result result)
{
    // The result of a search that was dropped since.
    if (!m_ticket || result.ticket != *m_ticket)
        return;
    // Cleared before showing, so isBusy is false during show and the shown callback may schedule
    // again.
    m_ticket.reset();
    if (result.interrupted) {
        // Stopped by a posting: read again once it has ended.
        submit();
        return;
    }
    // result is captured by reference; this is sound because show calls fill before returning. A
    // rethrown read error reaches show's catch and goes to failed.
    show([this, &result] {
        if (result.error)
            std::rethrow_exception(result.error);
        m_model.setDatabase(m_session.db());
        m_model.showFirstPage(m_searched, ListOrder(), result.rows.columns, std::move(result.rows.rows));
    });
}

void SearchRunner::show(const std::function<void()>& fill)
{
    try {
        fill();
        // The shown callback runs only after the model was filled, and the signal only when both
        // succeeded.
        m_shown(m_searched);
    } catch (const std::exception& e) {
        m_failed(e);
        return;
    }
    emit shown();
}

} // namespace ferlo
