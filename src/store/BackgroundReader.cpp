#include "store/BackgroundReader.h"

#include "store/StoreError.h"

#include <atomic>

namespace ferlo {

struct BackgroundReader::Job {
    Ticket ticket = 0;
    BoundSql statement;
    // Looked at on the thread the reader was made on only.
    QPointer<QObject> context;
    bool cancelled = false;
    std::function<void(Result)> done;
    std::atomic<bool> stop{false};
};

namespace {
// Tickets are unique for the whole program: a ticket of a reader that was
// closed never names a read of the next one.
std::atomic<BackgroundReader::Ticket> g_lastTicket{0};
} // namespace

BackgroundReader::BackgroundReader(QString path) : m_path(std::move(path))
{
    m_thread = std::thread([this] { run(); });
}

BackgroundReader::~BackgroundReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_waiting.clear();
        stopRunning();
    }
    m_wake.notify_all();
    m_thread.join();
}

BackgroundReader::Ticket BackgroundReader::read(BoundSql statement, QObject* context, std::function<void(Result)> done)
{
    auto job = std::make_shared<Job>();
    job->ticket = ++g_lastTicket;
    job->statement = std::move(statement);
    job->context = context;
    job->done = std::move(done);
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(job);
    }
    m_wake.notify_all();
    return job->ticket;
}

void BackgroundReader::cancel(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        if ((*it)->ticket == ticket) {
            m_waiting.erase(it);
            return;
        }
    if (m_running && m_running->ticket == ticket) {
        m_running->cancelled = true;
        stopRunning();
    }
}

void BackgroundReader::pause()
{
    std::lock_guard lock(m_mutex);
    m_paused = true;
    stopRunning();
}

void BackgroundReader::resume()
{
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    m_wake.notify_all();
}

void BackgroundReader::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_running && (m_waiting.empty() || m_paused || m_closing); });
}

void BackgroundReader::stopRunning()
{
    if (!m_running)
        return;
    m_running->stop = true;
    if (m_connection)
        m_connection->interrupt();
}

void BackgroundReader::openConnection()
{
    auto opened = ReadConnection::open(m_path);
    std::lock_guard lock(m_mutex);
    m_connection = std::move(opened);
}

void BackgroundReader::run()
{
    // Keying the file takes a while: done at once, so that the first search
    // does not wait for it. Should it fail, the first read tries again and
    // gives the error.
    try {
        openConnection();
    } catch (...) {
    }
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_closing || (!m_paused && !m_waiting.empty()); });
        if (m_closing)
            break;
        std::shared_ptr<Job> job = m_waiting.front();
        m_waiting.pop_front();
        m_running = job;
        lock.unlock();

        Result result;
        result.ticket = job->ticket;
        try {
            if (!m_connection)
                openConnection();
            result.rows = m_connection->read(job->statement, job->stop);
        } catch (const StoreError& e) {
            if (e.isInterrupted())
                result.interrupted = true;
            else
                result.error = std::current_exception();
        } catch (...) {
            result.error = std::current_exception();
        }

        lock.lock();
        m_running.reset();
        // Whatever a read that was asked to stop gave, it is given as
        // interrupted: it ends the same way however far it came.
        if (job->stop) {
            result = Result();
            result.ticket = job->ticket;
            result.interrupted = true;
        }
        if (!m_closing)
            deliver(job, std::move(result));
        m_wake.notify_all();
    }
    m_running.reset();
    m_connection.reset();
}

void BackgroundReader::deliver(const std::shared_ptr<Job>& job, Result result)
{
    // Queued to this object, whose thread runs `done`; a reader that is
    // closed drops what was still queued.
    QMetaObject::invokeMethod(
        this,
        [job, result = std::move(result)]() mutable {
            if (!job->cancelled && job->context)
                job->done(std::move(result));
        },
        Qt::QueuedConnection);
}

} // namespace ferlo
