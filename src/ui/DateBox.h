#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ferlo {

// A date box of a filter bar: the date is picked from a calendar (never
// typed); a click into the box empties it. An empty box is no limit.
class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(const QString& hint, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date); // an invalid date empties the box
    void clear() { setDate(QDate()); }
    // Whether a click into the box empties it (the default).
    void setClearsOnClick(bool clears) { m_clearsOnClick = clears; }

signals:
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();

    QLineEdit* m_text;
    QToolButton* m_button;
    QDate m_date;
    bool m_clearsOnClick = true;
};

} // namespace ferlo
