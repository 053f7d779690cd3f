#pragma once

#include <QComboBox>

class QLabel;

// The address box: an editable list of typed addresses with a current address of its own.
// Typing changes only the visible text; Enter or a pick from the list confirms an address, makes
// it current and raises UrlSelected; Esc brings the current address back. The list lives for one
// run and is written nowhere.
class TIEAddress : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int MaxTypedAddresses = 25;

    explicit TIEAddress(QWidget *parent = nullptr);

    QString CurrentAddress() const { return m_currentAddress; }
    // Sets the current address and shows it, unless the user is in the middle of typing another.
    void SetCurrentAddress(const QString &Address);
    // The label whose key (Alt+D) puts the keyboard into the box.
    void SetLabel(QLabel *Label);
    // Confirms what the edit field shows, as Enter does.
    void ConfirmEditText() { Confirm(currentText()); }

Q_SIGNALS:
    void UrlSelected(const QString &Url);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void Confirm(const QString &Address);
    void RememberTyped(const QString &Address);
    void RevertEdit();
    // The text differs from the current address because the user changed it.
    bool IsEdited() const;
    bool IsBeingEdited() const;

    QString m_currentAddress;
};
