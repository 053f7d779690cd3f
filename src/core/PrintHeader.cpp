/*
 * Turns a header or footer format into left, centre and right text. Parts walks the format once,
 * copying ordinary characters, replacing each two-character code with a value from the context and
 * starting a new part at each break. Expand then places the parts by how many there are.
 */
#include "core/PrintHeader.h"

#include <QStringList>

namespace PrintHeader {

namespace {

// The parts between alignment breaks, each with its codes replaced.
QStringList Parts(const QString &Format, const Context &Values)
{
    // Starting with one empty part means a format with no break still yields exactly one part, and
    // an empty format gives an empty left text.
    QStringList parts{QString()};
    for (qsizetype at = 0; at < Format.size(); ++at) {
        const QChar c = Format.at(at);
        // A lone '&' as the last character is copied like any other, so "a&" stays "a&".
        if (c != QLatin1Char('&') || at + 1 == Format.size()) {
            parts.last() += c;
            continue;
        }
        // The pre-increment consumes the code letter, so the loop's own increment moves past it.
        switch (Format.at(++at).unicode()) {
        case 'w':
            parts.last() += Values.title;
            break;
        case 'u':
            parts.last() += Values.address;
            break;
        case 'd':
            parts.last() += Values.date;
            break;
        case 'p':
            parts.last() += QString::number(Values.page);
            break;
        case 'P':
            parts.last() += QString::number(Values.pages);
            break;
        case '&':
            parts.last() += QLatin1Char('&');
            break;
        case 'b':
            parts.append(QString());
            break;
        default:
            parts.last() += c + Format.at(at);
            break; // an unknown code prints as it stands
        }
    }
    return parts;
}

} // namespace

Line Expand(const QString &Format, const Context &Values)
{
    const QStringList parts = Parts(Format, Values);
    if (parts.size() == 1)
        return {parts.at(0), QString(), QString()};
    // Example: "X&bY&bZ&bW" splits into [X, Y, Z, W], giving left X, centre Y and right "ZW".
    if (parts.size() == 2)
        return {parts.at(0), QString(), parts.at(1)};
    // Breaks beyond the second join the right-hand part.
    return {parts.at(0), parts.at(1), parts.mid(2).join(QString())};
}

} // namespace PrintHeader
