#pragma once

#include <QByteArray>
#include <QString>

// An address as the URL standard takes it in before it parses: half a surrogate pair becomes
// U+FFFD (UTF-8 would make it a "?", which starts a query), tabs and line breaks go wherever they
// are, so that a wrapped address still opens, and C0 controls and spaces at either end go.
QString CleanedAddress(const QString &Url);

// An address in the ASCII form browsers serialise it to, for files that keep addresses: cleaned
// as above, valid "%xx" escapes and every "%" stay as they are, spaces, quotes, angle brackets,
// control and non-ASCII characters are percent-encoded (UTF-8), and for web and file addresses the
// scheme and host are lower-cased, an international host takes its ASCII (punycode) form and a
// default port goes. Other schemes, such as "javascript:" bookmarklets, keep their spaces and
// quotes, as browsers keep them. An address that does not parse is kept as it was, with only
// what must be encoded encoded.
QByteArray StoredAddress(const QString &Url);

// Percent-decoding as browsers do it: only whole "%XX" escapes are decoded; a "%" that starts
// none stays as it is (QByteArray::fromPercentEncoding takes any two characters after it).
QByteArray PercentDecoded(const QByteArray &Text);
