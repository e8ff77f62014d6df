#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ferlo {

// A date box: "dd.MM.yyyy", typed as eight digits (the dots come by
// themselves) or picked from the calendar of its button. One stop of Tab;
// the box selects its text when it takes the focus. In a filter bar a click
// into the box empties it, and an empty box is no limit.
class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(const QString& hint, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date); // an invalid date empties the box
    void clear() { setDate(QDate()); }
    // Whether a click into the box empties it (the default).
    void setClearsOnClick(bool clears) { m_clearsOnClick = clears; }
    QLineEdit* textBox() const { return m_text; }

signals:
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();
    // The typed text: a whole date is taken, an emptied box is no date.
    void typed(const QString& text);
    // Leaving the box: a text that is no date shows the date again.
    void showDate();

    QLineEdit* m_text;
    QToolButton* m_button;
    QDate m_date;
    bool m_clearsOnClick = true;
};

} // namespace ferlo
