/*
 * Builds the about box by hand with fixed geometry: a sunken panel holding the program's icon, two
 * text labels and a clickable web address, with an OK button below. Each child is parented to the
 * dialog or to its panel, so Qt deletes them along with it. The OK button is the default, so Enter
 * accepts the dialog.
 */
#include "about/U_FrmAbout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {
QLabel *AddLabel(QWidget *parent, const QString &name, const QString &text, QPoint at)
{
    // Labels share a 14-pixel font. adjustSize runs after the font is set, so each label fits its
    // text at the given point.
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}
} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于我们"));
    setFixedSize(265, 183);

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 249, 137);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(24, 24, 32, 32);
    icon->setScaledContents(true);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    AddLabel(panel, QStringLiteral("ProductName"), QStringLiteral("Korvani"), QPoint(80, 24));
    AddLabel(panel, QStringLiteral("Version"), QStringLiteral("版本：2007"), QPoint(80, 56));
    const QString address = QString::fromLatin1(MakerAddress);
    QLabel *link = AddLabel(panel, QStringLiteral("Label1"), address, QPoint(38, 93));
    link->setStyleSheet(QStringLiteral("color: blue;"));
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The text is replaced by a link whose href and text are both the address. Only a link lets
    // linkActivated fire, and it passes the href as its argument.
    link->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: none\">%1</a>")
            .arg(address));
    // A failed open is of no consequence here: the link is only a courtesy.
    connect(link, &QLabel::linkActivated, this,
            [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });

    auto *ok = new QPushButton(QCoreApplication::translate("Korvani", "OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(95, 152, 82, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
