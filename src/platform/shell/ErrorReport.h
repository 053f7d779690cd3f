#pragma once

#include <QString>

#include <functional>

class QWidget;
#include <stdexcept>

// An error the shell raises on purpose (a navigation it cannot start, a browser command with
// nothing to do). Its text is shown to the user as it stands.
class ShellError : public std::runtime_error
{
public:
    explicit ShellError(const QString &Text) : std::runtime_error(Text.toStdString()) { }
    QString Text() const { return QString::fromUtf8(what()); }
};

// The application's default error report: an error that no handler caught ends here, is shown
// in a message box, and the program goes on.
namespace ErrorReport {

using Handler = std::function<void(const QString &Text)>;

void Show(const QString &Text);

// Replaces the message box, for tests that must not block on a modal dialog. An empty handler
// restores the message box.
void SetHandler(Handler handler);

void ShowCurrentException();

// Tells the person Text over Window without holding anything up: the browser goes on meanwhile.
void Tell(QWidget *Window, const QString &Text);

// Runs work and reports any exception it throws, so that none crosses into Qt or the engine.
template<typename Work> void Guard(Work &&work)
{
    try {
        work();
    } catch (...) {
        ShowCurrentException();
    }
}

} // namespace ErrorReport
