#pragma once

#include "core/AddressSuggestions.h"

#include <QComboBox>

#include <functional>

class QLabel;
class TAddressSuggestionList;

// The address box: an editable list of typed addresses with a current address of its own.
// Typing changes only the visible text and opens a list of suggestions under it; Enter or a pick
// from either list confirms an address, makes it current and raises UrlSelected; Esc brings the
// current address back. The typed addresses live for one run and are written nowhere.
class TIEAddress : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int MaxTypedAddresses = 25;
    static constexpr int MaxSuggestions = 10;
    // The suggestions beside the typed addresses for what is typed, split into words.
    using TSuggestionHandler =
        std::function<QList<AddressSuggestions::Suggestion>(const QStringList &Words)>;

    explicit TIEAddress(QWidget *parent = nullptr);

    QString CurrentAddress() const { return m_currentAddress; }
    // Sets the current address and shows it, unless the user is in the middle of typing another.
    void SetCurrentAddress(const QString &Address);
    // The label whose key (Alt+D) puts the keyboard into the box.
    void SetLabel(QLabel *Label);
    // Confirms what the edit field shows, as Enter does.
    void ConfirmEditText() { Confirm(currentText()); }
    void SetSuggestionHandler(TSuggestionHandler Handler)
    {
        m_suggestionHandler = std::move(Handler);
    }
    // The suggestions for what is being typed again, as their sources changed.
    void RefreshSuggestions();

Q_SIGNALS:
    void UrlSelected(const QString &Url);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void Confirm(const QString &Address);
    void Suggest(const QString &Text);
    void Choose(const QString &Address);
    QList<AddressSuggestions::Suggestion> TypedAddresses() const;
    void RememberTyped(const QString &Address);
    void RevertEdit();
    // The text differs from the current address because the user changed it.
    bool IsEdited() const;
    bool IsBeingEdited() const;

    QString m_currentAddress;
    TAddressSuggestionList *m_suggestionList;
    TSuggestionHandler m_suggestionHandler;
    // A suggestion chosen from the list, confirmed unless Enter confirms it first.
    QString m_chosen;
    // What the box shows came from the person, typed or picked from the list, since the
    // current address was last confirmed or brought back.
    bool m_edited = false;
};
