/*
 * Reports errors to the person. Show goes to a replaceable handler, or else to a blocking message
 * box; Tell shows a box that does not block; ShowCurrentException turns the exception being
 * handled into text for Show.
 */
#include "platform/shell/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace ErrorReport {

namespace {
Handler &CurrentHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

void Show(const QString &Text)
{
    if (CurrentHandler()) {
        CurrentHandler()(Text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          Text);
}

void SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

void Tell(QWidget *Window, const QString &Text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(),
                                Text, QMessageBox::Ok, Window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void ShowCurrentException()
{
    // Rethrows the exception in flight, so this must be called from within a catch block.
    try {
        throw;
    } catch (const std::exception &error) {
        Show(QString::fromUtf8(error.what()));
    } catch (...) {
        Show(QStringLiteral("发生未知错误。"));
    }
}

} // namespace ErrorReport
