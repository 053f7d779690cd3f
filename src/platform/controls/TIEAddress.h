#pragma once

#include <QComboBox>

// The address box: an editable list of typed addresses with a current address of its own.
// Typing changes only the visible text; Enter or a pick from the list confirms an address, makes
// it current and raises UrlSelected. The list lives for one run and is written nowhere.
class TIEAddress : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int MaxTypedAddresses = 25;

    explicit TIEAddress(QWidget *parent = nullptr);

    QString CurrentAddress() const { return m_currentAddress; }
    // Sets the current address and shows it, unless the user is in the middle of typing another.
    void SetCurrentAddress(const QString &Address);
    // Confirms what the edit field shows, as Enter does.
    void ConfirmEditText() { Confirm(currentText()); }

Q_SIGNALS:
    void UrlSelected(const QString &Url);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void Confirm(const QString &Address);
    void RememberTyped(const QString &Address);
    bool IsBeingEdited() const;

    QString m_currentAddress;
};
