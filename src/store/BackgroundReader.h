#pragma once

#include "store/ReadConnection.h"
#include "store/Statement.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ferlo {

// Reads on a ReadConnection of the company file, on a thread of its own,
// one at a time in the order they were asked for; each result goes back to
// the thread the reader was made on. The connection is opened on that
// thread as soon as it starts (keying a file takes a while). While paused (a
// posting is being written on the main connection) the read under way is
// stopped and the next ones wait for resume().
class BackgroundReader : public QObject {
public:
    using Ticket = quint64;
    struct Result {
        Ticket ticket = 0;
        ReadRows rows;
        // Stopped before its end by pause(): the read can be asked for again.
        bool interrupted = false;
        std::exception_ptr error; // the read failed
    };

    explicit BackgroundReader(QString path);
    // Stops the read under way, drops the waiting ones (their results are
    // never given) and closes the connection.
    ~BackgroundReader() override;

    // Reads `statement` on the reader's thread; `done` then runs on this
    // object's thread, unless `context` is gone or the read was cancelled.
    Ticket read(BoundSql statement, QObject* context, std::function<void(Result)> done);
    // Drops a read: a waiting one never runs, the one under way stops; its
    // `done` never runs. Call it on this object's thread.
    void cancel(Ticket ticket);

    // The main connection is about to write: the read under way stops and
    // the next ones wait until resume(), when its transaction has ended.
    void pause();
    void resume();

    // Waits until no read is under way and none is about to start (while
    // paused, the waiting ones wait); for tests and benchmarks.
    void waitUntilIdle();

private:
    struct Job;
    void run();
    void openConnection();
    // Stops the read under way; the lock is held.
    void stopRunning();
    void deliver(const std::shared_ptr<Job>& job, Result result);

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_waiting;
    std::shared_ptr<Job> m_running;
    std::unique_ptr<ReadConnection> m_connection; // opened and closed on the thread
    bool m_paused = false;
    bool m_closing = false;
    std::thread m_thread;
};

} // namespace ferlo
