#pragma once

#include <QByteArray>
#include <QList>

#include <stdexcept>

// Lays the pages of one PDF over the pages of another without redrawing either: each page of
// the overlay becomes a form placed on top of its page, so text, links and fonts stay as the
// engine wrote them.
namespace PdfOverlay {

// A PDF that cannot be read or written.
class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int PageCount(const QByteArray &Pdf);

// Keeps the pages of Body numbered in Pages (counted from 1, rising) and lays the
// overlay's pages over them one by one.
QByteArray Compose(const QByteArray &Body, const QByteArray &Overlay, const QList<int> &Pages);

} // namespace PdfOverlay
