#pragma once

#include <QObject>

namespace ferlo {

// A window of the till made at its first use and then kept, shown and
// hidden, until its owner (the till) goes. The window has no parent, so that
// disabling the main window leaves it as it is.
template <class W>
class KeptWindow : public QObject {
public:
    explicit KeptWindow(QObject* owner) : QObject(owner) {}
    ~KeptWindow() override { delete m_window; }

    // The window, made by `make` the first time.
    template <class Make>
    W& get(Make make)
    {
        if (!m_window)
            m_window = make();
        return *m_window;
    }

private:
    W* m_window = nullptr;
};

} // namespace ferlo
