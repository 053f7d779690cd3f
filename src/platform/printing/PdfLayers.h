#pragma once

#include <QByteArray>
#include <QList>

#include <stdexcept>

// Lays the pages of one PDF under the pages of another without redrawing either: each page of
// the lower one becomes a form drawn first on its page, so text, links and fonts stay as the
// engine wrote them. It goes under because the engine paints every sheet white first: the upper
// page hides what is below it only inside its margins, where it has painted.
namespace PdfLayers {

// A PDF that cannot be read or written.
class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int PageCount(const QByteArray &Pdf);

// Keeps the pages of Body numbered in Pages (counted from 1) and lays under each the page of Below
// with the same number: Below has as many pages as Body.
QByteArray Compose(const QByteArray &Body, const QByteArray &Below, const QList<int> &Pages);

} // namespace PdfLayers
